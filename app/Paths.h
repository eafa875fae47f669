// Where the game finds its assets and keeps its data.
#pragma once
#include <string>
#include <vector>

/// The assets folder. Looked for, in this order: $KAVELI_ASSETS when set;
/// ../share/kaveli beside the running executable (an installed game); the
/// assets/ folder of the source tree, for a program still in its build tree.
/// A folder counts only when it holds levels/level_001.json. Empty when none does.
std::string AssetsDir();

/// Every folder AssetsDir() looks at, in order, for the message of a game that
/// finds none.
std::vector<std::string> AssetsCandidates();

/// Forgets the folder found, so a test can point $KAVELI_ASSETS elsewhere.
void ForgetAssetsDir();

/// assets/levels/level_NNN.json for level n (1-based).
std::string LevelFilePath(int n);

/// How many levels ship: level files from level_001.json on with no gap.
int ShippedLevelCount();

/// The data folder: dataDirOption when not empty, else $XDG_DATA_HOME/kaveli,
/// else ~/.local/share/kaveli (or ./kaveli-data with no home at all).
std::string DataDir(const std::string& dataDirOption);
