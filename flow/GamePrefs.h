// The game's saved progress, one-time flags and statistics: one key-value store
// in the data folder, and every key the game uses with its type and default.
//
// Keys (each always read and written with its one type; a missing key reads as
// its default):
//   LastPlayedLevel      int   0  highest level reached; the level resumed at start-up
//   PlayerDidNotLogIn    int   0  1 once a game-services sign-in failed
//   ShouldSleek          int   1  0 once the frame rate was found too low for bloom
//   Hint_Tutorial_Played int   0  1 once the hint tutorial of level 10 started
//   Levels_Completed     int   0  level wins (a level won twice counts twice)
//   Circles_Connected    int   0  circles of all won levels
//   Meters_Of_Rope       int   0  rope length of all won levels, whole world units
//   Total_Play_Time      float 0  whole seconds spent in won levels
//   Total_Ads_Shown      int   0  interstitial adverts shown
//   Level_Won_<n>        int   0  1 once level n has been won (n = 1, 2, ...);
//                                 the level select marks won levels from it
//   Level_Stars_<n>      int   0  the most stars a win of level n earned (0-3,
//                                 Stars::ForRope); only ever raised, flushed
//                                 with the win; a stored value outside 0-3
//                                 reads as 0
//
// The counters only grow and saturate at INT_MAX (AddToCounter).
//
// The store is flushed only at the game's fixed points: once per win, with the
// win's totals and LastPlayedLevel raised to the next level together (then the
// backup is refreshed); after the progress step if it still raises
// LastPlayedLevel; and right after any of the one-time flags or
// Total_Ads_Shown is written. Nothing in ordinary play removes keys.
#pragma once
#include <climits>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace engine {
class KeyValueStore;
}

/// a + b held within 0 .. INT_MAX.
inline int SaturatedSum(long long a, long long b) {
  long long sum = a + b;
  return sum < 0 ? 0 : sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

/// An integer key and its default.
struct IntPref {
  const char* key;
  int def;
};
/// A float key and its default.
struct FloatPref {
  const char* key;
  float def;
};

namespace Prefs {
inline constexpr IntPref LastPlayedLevel{"LastPlayedLevel", 0};
inline constexpr IntPref PlayerDidNotLogIn{"PlayerDidNotLogIn", 0};
inline constexpr IntPref ShouldSleek{"ShouldSleek", 1};
inline constexpr IntPref HintTutorialPlayed{"Hint_Tutorial_Played", 0};
inline constexpr IntPref LevelsCompleted{"Levels_Completed", 0};
inline constexpr IntPref CirclesConnected{"Circles_Connected", 0};
inline constexpr IntPref MetersOfRope{"Meters_Of_Rope", 0};
inline constexpr FloatPref TotalPlayTime{"Total_Play_Time", 0.0f};
inline constexpr IntPref TotalAdsShown{"Total_Ads_Shown", 0};
}  // namespace Prefs

/// One key of the table with its stored value, for reports and tests.
struct PrefValue {
  std::string key;
  bool isFloat = false;
  int intValue = 0;
  float floatValue = 0;
};

/// Static access to the game's one store. Before Open() (or after a failed
/// one) values live in memory only and flushes reach no disk.
class GamePrefs {
 public:
  /// The database's file name inside the data folder.
  static constexpr const char* kFileName = "kaveli.db";

  /// Opens <dataDir>/kaveli.db (a damaged file is moved aside by the store and a
  /// warning logged). False when no usable file could be had.
  static bool Open(const std::string& dataDir);
  static bool OpenInMemory();
  /// Drops unflushed values; writes nothing.
  static void Close();
  static engine::KeyValueStore& Store();

  /// Open(), or when the data folder cannot be used (another copy of the game
  /// holds it, read-only, unwritable file, dangling link, full disk) an
  /// in-memory copy of the best progress that can be read (the file, else its
  /// backup): the game plays on, with one warning that progress will not be
  /// saved and a notice for the screen. False only if neither opens.
  static bool OpenOrInMemory(const std::string& dataDir);
  /// A copy in memory of <dataDir>/kaveli.db (else of its backup), read
  /// without writing anything: for commands that only look.
  static bool OpenCopy(const std::string& dataDir);
  /// The one line the screen shows once for a run that does not save (empty
  /// when it saves, or once taken).
  static std::string TakeNotSavingNotice();
  /// The store writes a file (not only memory).
  static bool IsSaving();
  /// Refreshes the store's backup from what is flushed (after a won level).
  static bool BackUp();

  static int GetInt(const IntPref& k);
  static void SetInt(const IntPref& k, int value);
  /// Adds to a stored counter and returns the new value; the sum stays within
  /// 0 .. INT_MAX (a counter at its top stays there, never wraps).
  static int AddToCounter(const IntPref& k, long long amount);
  /// Level n has been won at least once (the key Level_Won_<n>).
  static bool LevelWon(int level);
  /// Marks level n won; flushed with the statistics step of the win.
  static void SetLevelWon(int level);
  static std::string LevelWonKey(int level);
  /// The best stars of level n (the key Level_Stars_<n>), 0 to 3; 0 for a
  /// level never rated and for a stored value that is no star count.
  static int LevelStars(int level);
  /// Keeps `stars` as level n's best when it beats the stored best (never
  /// lowers it); flushed with the statistics step of the win. Returns the best now.
  static int RaiseLevelStars(int level, int stars);
  static std::string LevelStarsKey(int level);
  static float GetFloat(const FloatPref& k);
  static void SetFloat(const FloatPref& k, float value);
  /// Writes the changes since the last flush in one transaction.
  static bool Flush();
  static bool HasUnflushedChanges();

  /// Every key of the table with its value now, in the table's order.
  static std::vector<PrefValue> AllValues();
  /// Flushes since the process started (tests check the flush points).
  static int FlushCount();
  /// Raised after every successful flush.
  static engine::Event<>& Flushed();
};
