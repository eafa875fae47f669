// The game's achievements. Levels name theirs in their data by these names.
#pragma once
#include <string>

/// One achievement of the game-services client; nill is never reported.
enum class AchievementType {
  nill = 0,
  Achievement10 = 1,
  Achievement20 = 2,
  IsThatLegal = 3,
  ItsOver100 = 4,
  GodOfThunder = 5,
  NoBanana = 6,
  FirstTriple = 7,
  FirstDouble = 8,
};

/// The value's own name ("Achievement10"); "nill" for unknown values.
const char* AchievementName(AchievementType a);
/// The name analytics reports carry ("10_Makara"); empty for nill.
const char* AchievementReportName(AchievementType a);
/// The value named name (as AchievementName writes it); false if there is none.
bool AchievementFromName(const std::string& name, AchievementType& out);
