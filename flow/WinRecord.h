// The statistics step of a win: the level's achievements, the running totals
// in the store and the four leaderboards, then one flush that also holds the
// progress to the next level, and a fresh backup. No state of its own: it
// reads the running game's level and writes the store.
#pragma once
#include <vector>

class WinRecord {
 public:
  /// The whole step: scores[0] circles, scores[1] rope length; RecordWin,
  /// then StoreWin to the next level.
  static void HandleAchievementLeaderboard(int level, const std::vector<int>& scores);
  /// The statistics step without its flush: achievements, totals, leaderboards.
  static void RecordWin(int level, const std::vector<int>& scores);
  /// Stores a win: LastPlayedLevel raised to next with the totals already set,
  /// all in one flush, then the backup refreshed from that flush. Leaving
  /// before the tap loses nothing, and no file or backup holds half a win.
  static void StoreWin(int next);
};
