// The level of the day: made from the date (UTC) alone, so every player gets
// the same board that day, and a new one the next. Boards are drawn on the
// editor's grid from a generator seeded by the date and kept only when the
// level loader, the level checker's layout rules and the solver all take them
// and the solver rates them of middling difficulty.
#pragma once
#include <string>

#include "levels/EditorBoard.h"
#include "levels/LevelData.h"

/// The solver's difficulty a level of the day keeps to: the middle of the
/// shipped pack (about its second and third quarters).
inline constexpr float kDailyMinDifficulty = 9;
inline constexpr float kDailyMaxDifficulty = 15;

/// A date "YYYY-MM-DD" (years 2000 to 2999, a real day) as days since 1970-01-01.
bool ParseDailyDate(const std::string& text, long& days);
std::string DailyDateText(long days);
/// Today in UTC, as days since 1970-01-01.
long TodayUtc();

struct DailyBoard {
  EditorLevel board;
  /// The board as a level, with its solution as hint lines.
  LevelData level;
  float difficulty = 0;
  float par = 0;
  /// Boards drawn before this one was kept.
  int tries = 0;
};
DailyBoard MakeDailyLevel(long days);
