// A level's solution as the checker weighs it, worked out by the solver from
// the level data alone: no scene, camera or store is built.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "levels/LevelData.h"
#include "solver/Solver.h"

/// The first winning order the solver finds within key S's node budget (key S
/// itself goes on to play the shortest one).
struct LevelSolution {
  bool won = false;
  /// The node budget ran out before a win or a proof of none.
  bool gaveUp = false;
  long long nodes = 0;
  /// The pegs in rope order, first peg first, their windings, and the straight
  /// piece leaving each (the last closing onto the first peg).
  std::vector<std::string> chain;
  std::vector<bool> clockwise;
  std::vector<std::vector<engine::Vec2>> pieces;
  /// Total winding round the pegs in turns, and the rope length with its arcs.
  float wraps = 0;
  float length = 0;
};
LevelSolution SolveLevel(const LevelData& level, long long nodeBudget);

/// The angle the rope turns round `center` from `from` to `to` in its winding, in [0, 2 pi).
float ArcAngle(engine::Vec2 center, engine::Vec2 from, engine::Vec2 to, bool clockwise);

/// No rope line free of walls and solid pegs leaves the first peg, in either
/// winding, towards any peg that is not its sibling.
bool FirstPegBlockedIn(const LevelData& level);

/// Index of the peg whose rim is nearest p.
size_t NearestPeg(const LevelData& level, engine::Vec2 p);

/// The wrap order the level's hint lines draw: each line leaves the peg nearest
/// its start and arrives on the one nearest its end, the peg's centre on the
/// right of the line meaning clockwise. Empty with why in `error` when the
/// lines do not make one chain from the first peg round to it.
std::vector<solver::Step> HintOrder(const LevelData& level, std::string& error);
