// The solution search's answer as a finger would play it: tools, tests and
// benchmarks use it to drag round a level by hand, through the input path.
#pragma once
#include <vector>

#include "engine/Math.h"
#include "levels/LevelData.h"

/// One peg of a solution: where the rope arrives on it and leaves it, and its winding.
struct SolvedPeg {
  engine::Vec2 center;
  float radius = 0;
  bool clockwise = true;
  engine::Vec2 arrive, leave;
};

/// The chain the search (key S) closed on a fresh board with the first winning
/// order it found, from the first peg round to the last; shorter than the
/// level's pegs when it found none.
std::vector<SolvedPeg> SearchSolutionChain(const LevelData& level);

/// Finger points that play a chain by hand: grab the rope end where it rests,
/// carry it round each peg a little outside the rope in the peg's winding (kept
/// on a 540 x 960 screen), and finish on the first peg.
std::vector<engine::Vec2> HandSolutionPath(const std::vector<SolvedPeg>& chain);
