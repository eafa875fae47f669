// The command line: every option of `kaveli`, parsed into Options. The exact
// contract for scripts and tools is docs/headless.md.
#pragma once
#include <string>
#include <vector>

/// What the user asked for on the command line. Defaults are the documented ones.
struct Options {
  bool help = false;
  /// Run without a window: frames are drawn offscreen (or not at all) at a fixed frame time.
  bool headless = false;
  /// Show the demonstration board instead of a level.
  bool demo = false;
  /// A level file to play; empty when none was given.
  std::string levelFile;
  /// Level number in assets/levels (1-based); 0 when none was given.
  int level = 0;
  /// A share code to play; empty when none was given.
  std::string levelCode;
  /// The level of the day of this date (YYYY-MM-DD); empty when none was asked for.
  std::string daily;
  /// Input script for headless runs; empty for none.
  std::string inputScript;
  /// Frames to run headless; -1 means "what the script needs plus 60".
  int frames = -1;
  /// Frame time of headless runs, in seconds.
  float dt = 1.0f / 60.0f;
  int width = 540;
  int height = 960;
  /// Folder for save data and the log file; empty means the user's default.
  std::string dataDir;
  std::string stateOut;
  /// How a game-services sign-in ends: "ok" (default), "fail" or "cancel".
  std::string signIn;
  /// List the pending reminders of the data folder and exit.
  bool notifications = false;
  std::string screenshot;
  /// Whole-game runs: the scene to start on (by name, e.g. "Main Menu") instead of the level to resume.
  std::string scene;
  /// The solution search logs the chain of every try (debug lines).
  bool logSearch = false;
  /// Seed of the engine's random generator; -1 for the default (1 headless, the clock in a window).
  long long seed = -1;
  /// Print the stored settings of the data folder and exit.
  bool printSettings = false;
  /// Headless: the services' clock stands at this moment (UTC ms) for the whole run; -1 for the real clock.
  long long clockMs = -1;

  /// A level was asked for (by file or number).
  bool HasLevel() const { return !levelFile.empty() || level > 0 || !levelCode.empty() || !daily.empty(); }
};

/// Parses argv (argv[0] is the program). On failure returns false with a
/// one-line message in error; the caller prints it and exits with status 2.
bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);

/// The `--help` text: usage and every option.
std::string HelpText();
