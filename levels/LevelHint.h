// A level's hint asset: the straight lines of a solving path.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

/// Named exactly like its level scene; each line is a polyline of world points.
struct LevelHint {
  std::string name;
  std::vector<std::vector<engine::Vec2>> lines;
};
