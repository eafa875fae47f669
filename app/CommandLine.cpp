/*
 * Turns the arguments into a checked Options and builds the help text from the same table of
 * flags. Parsing goes left to right: each argument is looked up in the table, and the row's own
 * function converts and stores the value. Rules about which options go together are tested once
 * all arguments are in, so the order in which they were typed does not matter there. The caller's
 * Options is written only after everything has passed.
 */
#include "app/CommandLine.h"

#include "app/DailyLevel.h"
#include "services/ServiceClock.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// Limit for each side in --size. The error text of that flag spells the number out, so the two
// must change together.
constexpr int kMaxPixels = 8192;

// Reads a whole decimal number within lo to hi. The empty string is refused first, because strtoll
// would turn it into 0 with nothing left over. errno is cleared beforehand since strtoll sets it
// on overflow but does not reset it. Trailing characters fail ("7x"), while a leading blank or
// plus sign passes. On failure out keeps its old value.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// The range is tested on the double, before narrowing to float. strtod also accepts "nan" and
// "inf"; a NaN would slip through both comparisons, which is why isfinite is asked as well.
bool ParseSeconds(const std::string& s, float& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // Below a ten-thousandth of a second the frame time is noise (and 1e-46 is 0 as a float).
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 1e-4 || v > 1) return false;
  out = static_cast<float>(v);
  return true;
}

// Splits at the first small x: "540x960" gives 540 and 960, while "540x960x2" fails because
// "960x2" is not a number. Both halves are parsed before either result is stored, so a bad height
// leaves the width alone too.
bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!ParseInt(s.substr(0, x), 1, kMaxPixels, a) || !ParseInt(s.substr(x + 1), 1, kMaxPixels, b)) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// One row of the option table. A null value marks a switch, whose apply gets an empty string and
// whose result is not looked at.
struct Flag {
  const char* name;
  /// Placeholder of the value in the help text; null for switches.
  const char* value;
  const char* help;
  /// Stores the value; false when it is not acceptable.
  std::function<bool(Options&, const std::string&)> apply;
  /// What a good value looks like, for the error message.
  const char* expects;
};

// Built on the first call and kept for the whole run, so pointers to its rows stay valid. The
// order of the rows is the order of the help text.
const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags = {
      {"--help", nullptr, "show this text and exit", [](Options& o, const std::string&) { return o.help = true; }, ""},
      {"--headless", nullptr, "run with no window, at a fixed frame time",
       [](Options& o, const std::string&) { return o.headless = true; }, ""},
      {"--demo", nullptr, "show the demonstration board", [](Options& o, const std::string&) { return o.demo = true; },
       ""},
      {"--level-file", "F", "play the level file F",
       [](Options& o, const std::string& v) {
         // Given twice, the later file replaces the earlier one. An empty name is refused because
         // an empty levelFile means that none was given.
         o.levelFile = v;
         return !v.empty();
       },
       "a file name"},
      {"--level", "N", "play level N of assets/levels (level_NNN.json)",
       [](Options& o, const std::string& v) {
         long long n = 0;
         // Starts at 1, as 0 in Options::level stands for no level. Whether a level of that number
         // is shipped is decided later, in RunApp.
         if (!ParseInt(v, 1, 999, n)) return false;
         o.level = static_cast<int>(n);
         return true;
       },
       "a level number from 1 to 999"},
      {"--level-code", "CODE", "play the level of a share code (the editor's Share gives one)",
       [](Options& o, const std::string& v) {
         o.levelCode = v;
         return !v.empty();
       },
       "a level code"},
      {"--daily", "YYYY-MM-DD", "play the level of the day of that date (UTC)",
       [](Options& o, const std::string& v) {
         long days = 0;
         o.daily = v;
         // The parsed day number is dropped: here the date is only validated, and Options carries
         // the text.
         return ParseDailyDate(v, days);
       },
       "a date YYYY-MM-DD from 2000 to 2999"},
      {"--input", "SCRIPT.json", "headless: feed the touches and keys of this script",
       [](Options& o, const std::string& v) {
         o.inputScript = v;
         return !v.empty();
       },
       "a file name"},
      {"--frames", "N", "headless: run N frames (default: what the script needs plus 60)",
       [](Options& o, const std::string& v) {
         long long n = 0;
         // 0 is a real request and differs from the unset -1; the demonstration board, for one,
         // still draws once for a screenshot.
         if (!ParseInt(v, 0, 10000000, n)) return false;
         o.frames = static_cast<int>(n);
         return true;
       },
       "a whole number of frames, 0 or more"},
      {"--dt", "S", "headless: frame time in seconds (default 0.0166667)",
       [](Options& o, const std::string& v) { return ParseSeconds(v, o.dt); },
       "a number of seconds from 0.0001 to 1"},
      {"--size", "WxH", "screen size in pixels (default 540x960)",
       [](Options& o, const std::string& v) { return ParseSize(v, o.width, o.height); },
       "WIDTHxHEIGHT in pixels, each from 1 to 8192"},
      {"--data-dir", "D", "keep save data and the log in folder D",
       [](Options& o, const std::string& v) {
         o.dataDir = v;
         return !v.empty();
       },
       "a folder name"},
      {"--state-out", "STATE.json", "headless: write the board state after the last frame",
       [](Options& o, const std::string& v) {
         o.stateOut = v;
         return !v.empty();
       },
       "a file name"},
      {"--scene", "NAME", "whole game: start on the scene NAME (\"Main Menu\") instead of the level to resume",
       [](Options& o, const std::string& v) {
         o.scene = v;
         return !v.empty();
       },
       "a scene name"},
      {"--settings", nullptr, "print the stored settings (of --data-dir D, else the player's) and exit",
       [](Options& o, const std::string&) { return o.printSettings = true; }, ""},
      {"--log-search", nullptr, "log the chain of pegs key S plays at debug level",
       [](Options& o, const std::string&) { return o.logSearch = true; }, ""},
      {"--sign-in", "ok|fail|cancel", "how a game-services sign-in ends (default ok, after a short wait)",
       [](Options& o, const std::string& v) {
         o.signIn = v;
         return v == "ok" || v == "fail" || v == "cancel";
       },
       "ok, fail or cancel"},
      {"--notifications", nullptr, "list the pending reminders of the data folder and exit",
       [](Options& o, const std::string&) { return o.notifications = true; }, ""},
      {"--clock", "YYYY-MM-DDTHH:MM:SSZ", "headless: the services' clock (reminders, report times) stands at this UTC time",
       [](Options& o, const std::string& v) { return ServiceClock::ParseIso(v, o.clockMs); },
       "a UTC time such as 2027-03-08T12:00:00Z, or a date"},
      {"--seed", "N", "seed of the random picks (sounds); default 1 headless, varied in a window",
       [](Options& o, const std::string& v) { return ParseInt(v, 0, 4000000000000000000LL, o.seed); },
       "a whole number, 0 or more"},
      {"--screenshot", "P.png", "headless: draw the last frame to this PNG",
       [](Options& o, const std::string& v) {
         o.screenshot = v;
         return !v.empty();
       },
       "a file name"},
  };
  return flags;
}

// Exact names only, no abbreviations. Returns null for an unknown name.
const Flag* FindFlag(const std::string& name) {
  for (const Flag& f : Flags())
    if (name == f.name) return &f;
  return nullptr;
}

// Tests how options combine. The first broken rule sets the message, so the order of the tests
// decides what the user reads. An option counts as given when its field differs from its unset
// value, such as an empty string or -1.
bool Check(const Options& o, std::string& error) {
  if (o.notifications && (o.headless || o.demo || o.HasLevel() || !o.inputScript.empty() || !o.stateOut.empty() ||
                          !o.screenshot.empty() || o.frames >= 0 || !o.signIn.empty())) {
    error = "--notifications goes only with --data-dir";
    return false;
  }
  if (!o.levelFile.empty() && o.level > 0) {
    error = "--level-file and --level cannot be used together";
    return false;
  }
  // Each comparison adds 0 or 1, so this counts the ways a level was chosen: --level 3 with
  // --daily 2027-03-08 gives 2 and is refused.
  int sources = (!o.levelFile.empty()) + (o.level > 0) + (!o.levelCode.empty()) + (!o.daily.empty());
  if (sources > 1 && !(sources == 2 && !o.levelFile.empty() && o.level > 0)) {
    error = "--level-file, --level, --level-code and --daily choose the level: give one of them";
    return false;
  }
  if (!o.scene.empty() && (o.HasLevel() || o.demo)) {
    error = std::string("--scene cannot be used with ") + (o.demo ? "--demo" : "a level");
    return false;
  }
  if (o.printSettings && (o.headless || o.demo || o.HasLevel())) {
    error = "--settings takes only --data-dir";
    return false;
  }
  if (o.demo && o.HasLevel()) {
    error = "--demo cannot be used with a level";
    return false;
  }
  // These are the runs with no level and no whole game to drive headless: the demonstration board,
  // a window, or a headless run without a data folder, which RunApp turns into the demonstration
  // board. So --headless --input S is refused here, while adding --data-dir D lets it pass.
  if (!o.HasLevel() && (o.demo || !o.headless || o.dataDir.empty())) {
    const char* needsLevel = !o.inputScript.empty() ? "--input" : !o.stateOut.empty() ? "--state-out" : nullptr;
    if (needsLevel) {
      error = std::string(needsLevel) + " needs a level (--level-file F or --level N) or a whole-game run (--data-dir D)";
      return false;
    }
  }
  if (!o.headless) {
    // Names the first such option in this order when several were given. --frames 0 counts as
    // given.
    const char* headlessOnly = !o.inputScript.empty()   ? "--input"
                               : !o.stateOut.empty()    ? "--state-out"
                               : !o.screenshot.empty()  ? "--screenshot"
                               : o.frames >= 0          ? "--frames"
                               : o.clockMs >= 0         ? "--clock"
                                                        : nullptr;
    if (headlessOnly) {
      error = std::string(headlessOnly) + " needs --headless";
      return false;
    }
  }
  return true;
}

}  // namespace

// Takes the arguments without the program name. Everything is gathered in a local Options, so a
// failure leaves out untouched.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    if (arg.rfind("--", 0) == 0) {
      // Only the first equals sign splits: "--data-dir=a=b" gives the value "a=b".
      auto eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        // Kept apart from the value itself, so that "--level-file=" is reported as a bad value
        // instead of swallowing the next argument, and "--demo=" is refused.
        inlineValue = true;
      }
    }
    const Flag* f = FindFlag(arg);
    if (!f) {
      error = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument " + arg;
      return false;
    }
    if (!f->value) {
      if (inlineValue) {
        error = arg + " takes no value";
        return false;
      }
      f->apply(o, "");
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value: " + f->expects;
        return false;
      }
      // The next argument is taken whatever it looks like: "--level-file --demo" names a file
      // "--demo". Moving i on keeps it from being parsed again as an option.
      value = args[++i];
    }
    if (!f->apply(o, value)) {
      error = arg + ": bad value '" + value + "', expected " + f->expects;
      return false;
    }
  }
  // --help wins over options that do not go together, but an unknown option or a bad value
  // anywhere on the line has already failed above.
  if (!o.help && !Check(o, error)) return false;
  out = o;
  return true;
}

// Starts at 1 to skip the program name, then hands over to the overload that does the work.
bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args, out, error);
}

// The option list follows the table, so a new row shows up by itself; the usage examples after it
// are written by hand.
std::string HelpText() {
  std::string s =
      "Usage: kaveli [options]\n"
      "  Drag the rope's free end around every peg and close it on the first peg.\n"
      "  With no level option the game starts where the player left off.\n"
      "\n"
      "Options:\n";
  for (const Flag& f : Flags()) {
    std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
    // Help starts in column 26. A longer entry, such as --clock with its 20-character placeholder,
    // is not cut but followed by two blanks, so its help text begins further right.
    if (left.size() < 26) left.resize(26, ' ');
    else left += "  ";
    s += left + f.help + "\n";
  }
  s +=
      "\n"
      "Headless runs:\n"
      "  kaveli --headless --level-file F [--input SCRIPT.json] [--frames N] [--dt S]\n"
      "         [--size WxH] [--data-dir D] [--state-out STATE.json] [--screenshot P.png]\n"
      "  kaveli --headless --data-dir D [--input SCRIPT.json] [--frames N] [--dt S]\n"
      "         [--size WxH] [--state-out STATE.json] [--screenshot P.png]\n"
      "      the whole game from its first scene, saving into D only\n"
      "  kaveli --headless [--frames N] --screenshot P.png\n"
      "      the demonstration board\n"
      "  kaveli [--data-dir D] --notifications\n"
      "      the pending reminders, one a line: fire time (UTC), title, text\n"
      "  The input script and state file formats are in docs/headless.md.\n"
      "\n"
      "Environment:\n"
      "  KAVELI_ASSETS            use this assets folder instead of the installed one\n"
      "\n"
      "Exit status: 0 on success, 1 when a file cannot be used, 2 on a bad command line.\n";
  return s;
}
