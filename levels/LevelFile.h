// Level files: the JSON a level is authored in (format in docs/levels.md),
// read into LevelData with one clear message for the first problem found.
#pragma once
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "levels/LevelData.h"

// What a level file may hold (docs/levels.md). Beyond these the board's
// numbers lose their meaning (NaN or huge rope lengths) or set-up its speed.
inline constexpr double kMaxCoordinate = 1e4;  // |x|, |y| of pegs, corners, hints, camera
inline constexpr double kMinSize = 1e-3;       // radius and camera halfHeight
inline constexpr double kMaxSize = 1e3;
inline constexpr size_t kMaxCircles = 256;
inline constexpr size_t kMaxWalls = 256;
inline constexpr size_t kMaxHints = 256;
inline constexpr size_t kMaxHintPoints = 256;
inline constexpr size_t kMaxAchievements = 256;
inline constexpr size_t kMaxLevelFileBytes = 1 << 20;

/// Reads and checks a level file. On failure returns false and sets error to
/// "<file name>: <field>: <problem>", e.g. "level_003.json: circles[2].radius:
/// must be a positive number"; out is left untouched.
bool LoadLevelFile(const std::string& path, LevelData& out, std::string& error);

/// The same from text already in memory; fileName only prefixes messages.
bool ParseLevelText(const std::string& text, const std::string& fileName, LevelData& out, std::string& error);

/// One circle as the level file writes it (every field, defaults included).
nlohmann::ordered_json CircleToJson(const CircleData& c);

/// The level as level-file JSON (every field written, defaults included).
std::string LevelToJson(const LevelData& level);

/// Writes LevelToJson to path; false and a message when the file cannot be written.
bool SaveLevelFile(const std::string& path, const LevelData& level, std::string& error);
