/*
 * Copies a level's circles and walls into a solver board, turning sibling names into indices.
 */
#include "levels/SolverBoard.h"

solver::Board SolverBoardOf(const LevelData& level) {
  solver::Board b;
  for (const CircleData& c : level.circles) {
    solver::Peg p;
    p.name = c.name;
    p.center = {c.x, c.y};
    p.radius = c.radius;
    p.first = c.first;
    p.solid = c.solid;
    // One peg is pushed per circle, in order, so index j in circles is also the peg's index.
    for (const std::string& s : c.siblings)
      for (size_t j = 0; j < level.circles.size(); ++j)
        if (level.circles[j].name == s) p.siblings.push_back(static_cast<int>(j));
    b.pegs.push_back(std::move(p));
  }
  for (const WallData& w : level.walls) b.walls.push_back({w.corners});
  return b;
}
