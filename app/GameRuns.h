// Playing the whole game from scene 0: in a window on the player's profile, or
// headless on a data folder of its own with an input script and a state file.
#pragma once
#include "app/CommandLine.h"

/// The game in a window until it is closed; progress goes to the data folder.
int RunGameWindow(const Options& options);

/// The game headless on --data-dir: script events before their frames, then the
/// state file (board, level, scenes, flags, keys) and the screenshot.
int RunGameHeadless(const Options& options);

/// Prints the pending reminders of the data folder, one a line (fire time in
/// ISO 8601 UTC, title, text, separated by tabs). A folder with no save
/// database has none; nothing is created.
int ListReminders(const Options& options);
