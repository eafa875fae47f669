// The interface's part of the headless state file: the active widgets, the
// open panels, the selected level, a pending load and the pause (fields in
// docs/headless.md).
#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

/// The "ui" list: every active widget of every active canvas, in drawing order.
nlohmann::ordered_json InterfaceWidgetsJson(const engine::Engine& engine);

/// The "hints" block: the current level's hint lines shown and in all, the
/// hints spent, when the first was, and whether the hint tutorial runs.
nlohmann::ordered_json HintsStateJson();

/// Adds "ui", "openPanels", "menuOpen", "selectedLevel", "levelLoading" and "paused" to doc.
void AddInterfaceState(const engine::Engine& engine, nlohmann::ordered_json& doc);
