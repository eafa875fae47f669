// The templates the board copies at run time, and the asset registry object
// that hands them out.
#pragma once
#include <vector>

#include "levels/LevelHint.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

/// Registers "Pointer", "Rope" (with its "RopeEnd" grab area on the physics layer
/// "RopeEnd"), "BezierRope" and "Indicator".
void RegisterBoardTemplates(engine::Engine& engine);

/// An object "PrefabManager" in scene carrying the registry with those templates
/// and the hand sprite, and the levels' hint assets. Register the templates first.
engine::SceneObject* CreatePrefabManager(engine::Engine& engine, engine::Scene* scene,
                                         std::vector<LevelHint> levelHints = {});
