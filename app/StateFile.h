// The state file of a headless run: the board after the last frame as JSON
// (fields and order in docs/headless.md).
#pragma once
#include <string>

#include "app/LevelSession.h"

/// The state as JSON text; names that are empty in the state are written as null.
std::string BoardStateToJson(const BoardState& state);

/// Writes BoardStateToJson to path; false with a message when it cannot be written.
bool WriteStateFile(const std::string& path, const BoardState& state, std::string& error);
