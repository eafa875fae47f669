/*
 * Ties each achievement to its own name and its report name through one table, which the three
 * lookups scan from the top. An enum value without a row here falls back to "nill" and an empty
 * report name.
 */
#include "services/AchievementType.h"

namespace {
struct Row {
  AchievementType type;
  const char* name;
  const char* report;
};
constexpr Row kRows[] = {
    {AchievementType::nill, "nill", ""},
    {AchievementType::Achievement10, "Achievement10", "10_Makara"},
    {AchievementType::Achievement20, "Achievement20", "20_Makara"},
    {AchievementType::IsThatLegal, "IsThatLegal", "Is_That_Even_Legal"},
    {AchievementType::ItsOver100, "ItsOver100", "Over_100"},
    {AchievementType::GodOfThunder, "GodOfThunder", "Kuzu_Thunder"},
    {AchievementType::NoBanana, "NoBanana", "Banana"},
    {AchievementType::FirstTriple, "FirstTriple", "A_Triple"},
    {AchievementType::FirstDouble, "FirstDouble", "Make_It_Double"},
};
}  // namespace

const char* AchievementName(AchievementType a) {
  for (auto& r : kRows)
    if (r.type == a) return r.name;
  return "nill";
}

const char* AchievementReportName(AchievementType a) {
  for (auto& r : kRows)
    if (r.type == a) return r.report;
  return "";
}

// The match is exact, including case, and "nill" itself counts as found. On failure out keeps its
// earlier value.
bool AchievementFromName(const std::string& name, AchievementType& out) {
  for (auto& r : kRows)
    if (name == r.name) {
      out = r.type;
      return true;
    }
  return false;
}
