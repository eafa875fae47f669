// Builds a level's tutorial objects (LevelData::tutorials) in its scene, wired
// to the level's circles, with the drawn hand and arrow sprites.
#pragma once
#include <map>
#include <string>

#include "levels/LevelData.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine
namespace Geometry {
class Circle;
}

/// World size of the tutorial hand's picture; its fingertip is the object's position.
inline constexpr float kTutorialHandSize = 1.1f;

void BuildTutorials(engine::Engine& e, engine::Scene& scene, const LevelData& level,
                    const std::map<std::string, Geometry::Circle*>& circles);
