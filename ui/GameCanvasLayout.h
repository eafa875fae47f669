// The game canvas as its template would be authored: a canvas with the
// animator ("MenuEnter", "MenuExit"), and under its first child the back
// button (top left, beside the level arrows), the unwrap button (top right)
// and the level caption (bottom centre, between home and restart).
#pragma once

namespace engine {
class Engine;
}

/// Registers the template "GameCanvas", which the main menu copies once.
void RegisterGameCanvasTemplate(engine::Engine& e);
