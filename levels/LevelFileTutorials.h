// The `tutorials` field of a level file: tutorial hands and arrows with the
// circles they watch, read and checked like the rest of the file.
#pragma once
#include <nlohmann/json.hpp>

#include "engine/JsonFieldReader.h"
#include "levels/LevelData.h"

/// At most this many tutorial objects per level.
inline constexpr size_t kMaxTutorials = 16;

/// Reads `tutorials` (absent: none); circle names must name circles already read.
bool ReadTutorials(JsonFieldReader& r, const nlohmann::json& doc, LevelData& level);
nlohmann::ordered_json TutorialsToJson(const std::vector<TutorialData>& tutorials);
