/*
 * Gives typed access to the game's progress in one process-wide key-value store. An open function
 * comes first, and each starts by closing the previous store and clearing the pending notice.
 * Setters only change values in the store; Flush() writes them out and tells the subscribers of
 * Flushed().
 */
#include "flow/GamePrefs.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "levels/Stars.h"

namespace {
int g_flushes = 0;
}

engine::KeyValueStore& GamePrefs::Store() {
  static engine::KeyValueStore store;
  return store;
}

namespace {
std::string g_notice;  // the on-screen line of a run that does not save, until shown
}

bool GamePrefs::Open(const std::string& dataDir) {
  // Closing drops unflushed values, so flush before opening again if they matter.
  Store().Close();
  g_notice.clear();
  std::string dir = dataDir.empty() ? std::string(".") : dataDir;
  return Store().Open(dir + "/" + kFileName);
}

bool GamePrefs::OpenInMemory() {
  Store().Close();
  g_notice.clear();
  return Store().OpenInMemory();
}

bool GamePrefs::OpenOrInMemory(const std::string& dataDir) {
  if (Open(dataDir)) return true;
  const std::string dir = dataDir.empty() ? std::string(".") : dataDir;
  // The reason is read before OpenCopy touches the store, so the message below describes why the
  // normal open failed.
  const bool inUse = Store().LastOpenError() == engine::KeyValueStore::OpenError::InUse;
  // The progress that can be read, played on in memory: never level 1 when there is more.
  if (!Store().OpenCopy(dir + "/" + kFileName)) return false;
  const std::string& from = Store().CopiedFrom();
  if (inUse) {
    engine::Log::Warning("Save data in " + dir +
                         " is in use by another copy of the game: this run plays on a copy, but progress will not be saved");
    g_notice = "Another copy of the game is using this save; this one plays on a copy.";
  } else {
    engine::Log::Warning("Save data in " + dir + " cannot be used: this run plays on, but progress will not be saved" +
                         (from.empty() ? std::string(" (no progress could be read)")
                                       : " (playing on from the progress read in " + from + ")"));
    g_notice = "The save cannot be written; this run plays on a copy.";
  }
  return true;
}

bool GamePrefs::OpenCopy(const std::string& dataDir) {
  Store().Close();
  g_notice.clear();
  std::string dir = dataDir.empty() ? std::string(".") : dataDir;
  return Store().OpenCopy(dir + "/" + kFileName);
}

std::string GamePrefs::TakeNotSavingNotice() {
  std::string notice;
  // The swap leaves g_notice empty, so a second call returns an empty string.
  notice.swap(g_notice);
  return notice;
}

bool GamePrefs::IsSaving() {
  const engine::KeyValueStore& s = Store();
  return s.IsOpen() && !s.IsInMemory();
}

bool GamePrefs::BackUp() { return Store().BackUpNow(); }

void GamePrefs::Close() { Store().Close(); }

int GamePrefs::GetInt(const IntPref& k) { return Store().GetInt(k.key, k.def); }
void GamePrefs::SetInt(const IntPref& k, int value) { Store().SetInt(k.key, value); }
int GamePrefs::AddToCounter(const IntPref& k, long long amount) {
  // The sum is made in long long before it is clamped: 2147483600 plus 100 gives 2147483700, which
  // is stored as 2147483647. A negative amount cannot take the counter below 0.
  int value = SaturatedSum(GetInt(k), amount);
  SetInt(k, value);
  return value;
}
std::string GamePrefs::LevelWonKey(int level) { return "Level_Won_" + std::to_string(level); }
// Only a stored 1 counts as won, and levels below 1 are never looked up.
bool GamePrefs::LevelWon(int level) { return level >= 1 && Store().GetInt(LevelWonKey(level), 0) == 1; }
void GamePrefs::SetLevelWon(int level) {
  if (level >= 1) Store().SetInt(LevelWonKey(level), 1);
}
std::string GamePrefs::LevelStarsKey(int level) { return "Level_Stars_" + std::to_string(level); }
int GamePrefs::LevelStars(int level) {
  if (level < 1) return 0;
  int stored = Store().GetInt(LevelStarsKey(level), 0);
  // A stored value outside the range, such as 7 or -1, reads as 0.
  return stored >= 0 && stored <= Stars::kMax ? stored : 0;
}
// With 2 stored, a rating of 3 is written and returned, while 1 or 2 writes nothing and returns 2.
// A rating above Stars::kMax is ignored, and a level below 1 returns 0.
int GamePrefs::RaiseLevelStars(int level, int stars) {
  int best = LevelStars(level);
  if (level < 1 || stars <= best || stars > Stars::kMax) return best;
  // A damaged value reads as 0, so a real rating takes its place.
  Store().SetInt(LevelStarsKey(level), stars);
  return stars;
}
float GamePrefs::GetFloat(const FloatPref& k) { return Store().GetFloat(k.key, k.def); }
void GamePrefs::SetFloat(const FloatPref& k, float value) { Store().SetFloat(k.key, value); }

bool GamePrefs::Flush() {
  // A failed flush is not counted and raises no event; the caller learns of it from the result.
  // After a successful one the subscribers run before this function returns.
  bool ok = Store().Flush();
  if (ok) {
    ++g_flushes;
    Flushed().Raise();
  }
  return ok;
}

bool GamePrefs::HasUnflushedChanges() { return Store().HasUnflushedChanges(); }

std::vector<PrefValue> GamePrefs::AllValues() {
  std::vector<PrefValue> out;
  // Handles the integer keys; the one float key is pushed by hand at its place to keep the table's
  // order. The per-level won and star keys are not included.
  auto i = [&out](const IntPref& k) { out.push_back({k.key, false, GetInt(k), 0}); };
  i(Prefs::LastPlayedLevel);
  i(Prefs::PlayerDidNotLogIn);
  i(Prefs::ShouldSleek);
  i(Prefs::HintTutorialPlayed);
  i(Prefs::LevelsCompleted);
  i(Prefs::CirclesConnected);
  i(Prefs::MetersOfRope);
  out.push_back({Prefs::TotalPlayTime.key, true, 0, GetFloat(Prefs::TotalPlayTime)});
  i(Prefs::TotalAdsShown);
  return out;
}

int GamePrefs::FlushCount() { return g_flushes; }

engine::Event<>& GamePrefs::Flushed() {
  static engine::Event<> e;
  return e;
}
