// The scene list of the whole game:
//   0  the base scene: level controller, main camera, asset registry, input,
//      scene loading and the win sequence; loaded first and kept for the run
//   1  the in-game interface
//   2  a scene that is not a level (loaded only beside a level started by itself)
//   3… one scene per level, in play order (level n is scene n + 2)
// and, outside the numbers, the named scenes "Main Menu", "Level Select" and
// "Level Transition".
#pragma once
#include <string>
#include <vector>

#include "levels/LevelData.h"

namespace engine {
class Engine;
class SceneList;
}

namespace GameSceneNames {
inline constexpr const char* kBase = "Base";
inline constexpr const char* kInterface = "Interface";
inline constexpr const char* kSupport = "Support";
inline constexpr const char* kMainMenu = "Main Menu";
inline constexpr const char* kLevelSelect = "Level Select";
inline constexpr const char* kLevelTransition = "Level Transition";
}  // namespace GameSceneNames

/// The title level 1 shows when it is won.
inline constexpr const char* kGameTitle = "Kaveli";

/// Replaces the engine's scene list with the game's and registers the board's
/// templates. Load scene 0 to start the game.
void RegisterGameScenes(engine::Engine& engine, const std::vector<LevelData>& levels);

/// The scenes a whole game can start on (--scene): every scene but Base and
/// the interface, which the game loads itself and which would load again.
std::vector<std::string> StartableSceneNames(const engine::SceneList& scenes);
/// The startable scenes for a message: "'Support', 'Main Menu', ..., 'Level 1' ... 'Level 60' (the levels)".
std::string StartableScenesText(const engine::SceneList& scenes);

/// Reads assets/levels/level_001.json, level_002.json, ... up to the first
/// number with no file. False with the first file's message when one is refused
/// or when there is no level at all.
bool LoadGameLevels(std::vector<LevelData>& out, std::string& error);
