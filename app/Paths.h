// Where the game finds its assets and keeps its data.
#pragma once
#include <string>

/// The assets folder: $KAVELI_ASSETS when set, else assets/ of the source tree
/// the program was built from.
std::string AssetsDir();

/// assets/levels/level_NNN.json for level n (1-based).
std::string LevelFilePath(int n);

/// The data folder: dataDirOption when not empty, else $XDG_DATA_HOME/kaveli,
/// else ~/.local/share/kaveli (or ./kaveli-data with no home at all).
std::string DataDir(const std::string& dataDirOption);
