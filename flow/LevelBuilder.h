// Turns an authored level into a level scene.
#pragma once

#include "engine/Math.h"
#include "levels/LevelData.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

/// Builds into scene: the level's camera, its MultiSceneController, "Circles"
/// (one child per circle, in file order) and "Walls" (one child per wall with
/// four corner markers). Registers the board's sorting layers.
void BuildLevelScene(engine::Engine& engine, engine::Scene& scene, const LevelData& level);

/// The colour behind a level's board (its camera's clear colour).
engine::Color LevelBackgroundColour();
