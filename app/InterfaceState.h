// The interface's part of the headless state file: the active widgets, the
// open panels, the selected level, a pending load and the pause (fields in
// docs/headless.md).
#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

/// Adds "ui", "openPanels", "menuOpen", "selectedLevel", "levelLoading" and "paused" to doc.
void AddInterfaceState(const engine::Engine& engine, nlohmann::ordered_json& doc);
