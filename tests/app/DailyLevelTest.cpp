// The level of the day: dates read strictly, one board per date made again
// exactly, and a year of them each passing the whole level checker.
#include <gtest/gtest.h>

#include <set>

#include "app/DailyLevel.h"
#include "app/LevelCheck.h"
#include "levels/ShareCode.h"

TEST(DailyLevel, DatesAreReadStrictly) {
  long days = 0;
  ASSERT_TRUE(ParseDailyDate("2027-01-02", days));
  EXPECT_EQ(days, 20820);
  EXPECT_EQ(DailyDateText(days), "2027-01-02");
  ASSERT_TRUE(ParseDailyDate("2028-02-29", days));
  EXPECT_EQ(DailyDateText(days), "2028-02-29");
  for (const char* bad : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-1-2", "27-01-02", "2027-01-02x",
                          "1999-12-31", "3000-01-01", "", "2027/01/02", "２０２７-01-02"})
    EXPECT_FALSE(ParseDailyDate(bad, days)) << bad;
}

TEST(DailyLevel, ADateAlwaysGivesTheSameBoardAndTheNextDayAnother) {
  long day = 0;
  ASSERT_TRUE(ParseDailyDate("2027-01-02", day));
  DailyBoard a = MakeDailyLevel(day), b = MakeDailyLevel(day), next = MakeDailyLevel(day + 1);
  EXPECT_EQ(EncodeShareCode(a.board), EncodeShareCode(b.board));
  EXPECT_NE(EncodeShareCode(a.board), EncodeShareCode(next.board));
  EXPECT_EQ(a.level.name, "Daily 2027-01-02");
}

// A year of dates: each board is refused by nothing the shipped levels must
// pass (loader, layout, search, hint lines played as a drag), of middling
// difficulty, and (nearly) every one differs from the others.
TEST(DailyLevel, AYearOfDailyLevelsEachPassTheLevelChecker) {
  long start = 0;
  ASSERT_TRUE(ParseDailyDate("2027-01-01", start));
  std::set<std::string> codes;
  int inBand = 0;
  for (long d = start; d < start + 365; ++d) {
    DailyBoard daily = MakeDailyLevel(d);
    std::string name = DailyDateText(d);
    LevelReport report = CheckLevel(daily.level, name + ".json");
    EXPECT_TRUE(report.Passed()) << name << ": " << (report.problems.empty() ? "" : report.problems.front());
    inBand += daily.difficulty >= kDailyMinDifficulty && daily.difficulty <= kDailyMaxDifficulty;
    codes.insert(EncodeShareCode(daily.board));
  }
  EXPECT_GE(inBand, 360) << "of 365 days of middling difficulty";
  EXPECT_GE(codes.size(), 360u) << "distinct boards in a year";
}
