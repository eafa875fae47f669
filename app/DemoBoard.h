// The demonstration board: a few pegs, a wall and a rope drawn with the engine,
// shown by `kaveli --demo` and used to check the drawing path end to end.
#pragma once
#include "engine/Engine.h"

/// Fills scene with a camera, pegs (discs with rings), a wall (rounded
/// rectangle) and a curved rope (a polyline with rounded corners and caps).
void BuildDemoBoard(engine::Engine& engine, engine::Scene& scene);

/// Registers the board as the named scene "Demo".
void AddDemoScene(engine::SceneList& scenes);
