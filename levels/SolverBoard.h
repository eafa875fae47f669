// A level as the solver sees it: its pegs (in file order) and walls.
#pragma once
#include "levels/LevelData.h"
#include "solver/Solver.h"

/// The solver's board of a level; siblings named in the file become peg indices
/// (names that match no peg are dropped: the loader refuses them already).
solver::Board SolverBoardOf(const LevelData& level);
