// Levels made in code for tests and benchmarks: pegs, axis-aligned walls, and
// the largest of the shipped levels. Header only, so the benchmarks use it too.
#pragma once
#include <string>

#include "app/Paths.h"
#include "levels/LevelData.h"
#include "levels/LevelFile.h"

namespace fixture {

inline CircleData Peg(const std::string& name, float x, float y, float r = 1, bool first = false) {
  CircleData c;
  c.name = name;
  c.x = x;
  c.y = y;
  c.radius = r;
  c.first = first;
  return c;
}

inline CircleData FirstPeg(const std::string& name, float x, float y, float r = 1) { return Peg(name, x, y, r, true); }

/// An axis-aligned wall.
inline WallData Box(const std::string& name, float left, float bottom, float right, float top) {
  WallData w;
  w.name = name;
  w.corners = {engine::Vec2{left, top}, engine::Vec2{right, top}, engine::Vec2{left, bottom}, engine::Vec2{right, bottom}};
  return w;
}

/// The shipped level with the most pegs (the last of them on a tie); an empty level when none loads.
inline LevelData LargestShippedLevel() {
  LevelData best;
  for (int n = 1;; ++n) {
    LevelData level;
    std::string error;
    if (!LoadLevelFile(LevelFilePath(n), level, error)) break;
    if (level.circles.size() >= best.circles.size()) best = level;
  }
  return best;
}

}  // namespace fixture
