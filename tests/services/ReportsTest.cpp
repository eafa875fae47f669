// The report forms of PlatformServiceManager, the float rounding of scores and
// the pause and resume reports.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "flow/ModalPanels.h"

using namespace servicestest;
using P = PlatformServiceManager;

// Calls the reporting functions inside real game sessions and compares the records they add to the
// analytics journal, in order and as short text lines. Reaching play already writes records of its
// own, so the tests that compare lists note the record count first and then look only at what
// follows it. The remaining tests cover a logger that is not ready, where only debug lines may
// appear, and the rounding of scores before they are stored.
TEST(Reports, EachFormSendsItsEventAndMirroredHits) {
  GameSession s(Options(FreshDataDir("forms"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  size_t before = AnalyticsJournal::Current().Records().size();
  // The last argument decides whether a hit mirrors the event: the Home report passes false and
  // appears below as an event alone.
  P::ReportEvent("UI_Interaction_NoHints_Open", "Level", 3LL, true);
  P::ReportEvent("UI_Interaction_Home", "Level", 3LL, false);
  P::ReportEvent("Achievement_Report", "Achievement", std::string("Banana"), true);
  P::ReportEvent("Monetization", std::vector<std::string>{"Ad_Type", "Level"}, {"Rewarded", "7"});
  P::ReportAnalyticsEvent("FPS_REPORT", "Avg_fps", std::nullopt, 58);
  std::vector<std::string> got;
  const auto& all = AnalyticsJournal::Current().Records();
  for (size_t i = before; i < all.size(); ++i) got.push_back(Brief(all[i]));
  // A hit reads category/action/label=value. Text becomes the label with a value of -1, as with
  // Banana, while a number becomes the value and leaves the label as a dash. In the list form the
  // text "7" counts as a number for its hit.
  const std::vector<std::string> expected = {
      "event UI_Interaction_NoHints_Open", "hit UI_Interaction_NoHints_Open/Level/-=3",
      "event UI_Interaction_Home",
      "event Achievement_Report",          "hit Achievement_Report/Achievement/Banana=-1",
      // The list form sends its hits first, then the event with every parameter.
      "hit Monetization/Ad_Type/Rewarded=-1", "hit Monetization/Level/-=7", "event Monetization",
      "hit FPS_REPORT/Avg_fps/-=58",
  };
  EXPECT_EQ(got, expected);
  // The event of the list form keeps each parameter as text, even the "7" that its hit sent as a
  // number.
  Json monetization = Events("Monetization").at(0)["params"];
  EXPECT_EQ(monetization, Json::parse(R"({"Ad_Type":"Rewarded","Level":"7"})"));
  EXPECT_TRUE(Events("UI_Interaction_Home").at(0)["params"]["Level"].is_number_integer());
}

TEST(Reports, BeforeTheLoggerIsReadyEventsBecomeDebugLinesAndHitsAreDropped) {
  GameSessionOptions o = Options(FreshDataDir("not_ready"), Levels(2));
  o.analyticsAvailable = false;
  GameSession s(o);
  ASSERT_TRUE(ReachPlay(s));
  size_t screens = Records("screen").size();
  EXPECT_GT(screens, 0u) << "screen hits go out whether or not the logger is ready";
  // Drops the lines logged during start-up so the counts below cover just these four reports.
  engine::Log::Clear();
  P::ReportEvent("UI_Interaction_Restart", "Level", 2LL, true);
  P::ReportEvent("Monetization", std::vector<std::string>{"Ad_Type", "Level"}, {"Interstitial", "2"});
  P::ReportAnalyticsEvent("UI_Interarction", "Restart_Button", std::string("Level_2"), 1);
  P::LogEventDirect("Hint_Usage", {{"Level", 2LL}});
  // The screen hits are still the only records, so none of the four calls added an event or a hit.
  EXPECT_EQ(AnalyticsJournal::Current().Records().size(), screens);
  using engine::LogLevel;
  EXPECT_EQ(engine::Log::Count(LogLevel::Debug, "Analytics not ready: UI_Interaction_Restart Level=2"), 1);
  // The list form logs one line per parameter, so this single report gives two.
  EXPECT_EQ(engine::Log::Count(LogLevel::Debug, "Analytics not ready: Monetization Ad_Type=Interstitial"), 1);
  EXPECT_EQ(engine::Log::Count(LogLevel::Debug, "Analytics not ready: Monetization Level=2"), 1);
}

TEST(Reports, FloatScoresRoundHalvesToTheEvenNeighbour) {
  // 59.5 and 60.5 both become 60 because a half goes to the even neighbour, and -1.5 becomes -2 by
  // the same rule. Values that are not halves go to the nearest whole number.
  struct Case {
    double in;
    long long out;
  } cases[] = {{59.5, 60}, {60.5, 60}, {61.5, 62}, {0.5, 0}, {-0.5, 0}, {-1.5, -2}, {2.4, 2}, {2.6, 3}, {7.0, 7}};
  for (const Case& c : cases) EXPECT_EQ(P::RoundHalfToEven(c.in), c.out) << c.in;

  GameSession s(Options(FreshDataDir("round"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(SignIn(s));
  // Rounding halves up would store 61 here; the 59.5 below gives 60 under either rule.
  P::ReportLeaderboard(LeaderBoardType::TimePlayed, 60.5);
  EXPECT_EQ(BestScore(LeaderBoardType::TimePlayed), 60);
  P::ReportLeaderboard(LeaderBoardType::MetersOfRope, 59.5);
  EXPECT_EQ(BestScore(LeaderBoardType::MetersOfRope), 60);
}

TEST(Reports, PauseAndResumeReportTheLevelAndItsPlayTime) {
  GameSession s(Options(FreshDataDir("pause"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  // The fraction tells cutting off from rounding: the reports must say 42, not 43.
  BaseSceneController::Instance->CurrentMultiSceneController()->TimeSpentInLevel = 42.9f;
  size_t before = AnalyticsJournal::Current().Records().size();
  // No frame runs between pausing and resuming, so the play time cannot move on and the records
  // must be written by the calls themselves.
  s.Engine().SetPaused(true);
  s.Engine().SetPaused(false);
  std::vector<std::string> got;
  const auto& all = AnalyticsJournal::Current().Records();
  for (size_t i = before; i < all.size(); ++i) got.push_back(Brief(all[i]));
  // A pause sends two events of the same name, the first with the level and the second with the
  // play time. The hit joins both, with the level in its label and the time as its value.
  EXPECT_EQ(got, (std::vector<std::string>{"event Application_Paused", "event Application_Paused",
                                           "hit Application_State_Change/Application_Paused/Level_1=42",
                                           "event Application_Resumed"}));
  EXPECT_EQ(all[before]["params"], Json::parse(R"({"Level":1})"));
  EXPECT_EQ(all[before + 1]["params"], Json::parse(R"({"PlayTime":42})"));
}

TEST(Reports, ModalPanelsReportTheLevelWithTheirLabelsValuesAndMirrors) {
  GameSession s(Options(FreshDataDir("panels"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  size_t before = AnalyticsJournal::Current().Records().size();
  ModalPanels::OpenNoAds();
  ModalPanels::CloseNoAds();
  ModalPanels::OpenNoHints();
  ModalPanels::CloseNoHints();
  std::vector<std::string> got;
  const auto& all = AnalyticsJournal::Current().Records();
  for (size_t i = before; i < all.size(); ++i) got.push_back(Brief(all[i]));
  // Opening No Ads sends only the general UI_Interaction hit, while opening No Hints sends its own
  // mirrored hit and then the general one. Closing either panel sends just the mirrored hit.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "event UI_Interaction_NoAds_Open", "hit UI_Interaction/No_Ads/Level_1=-1",
                     "event UI_Interaction_NoAds_Close", "hit UI_Interaction_NoAds_Close/Level/-=1",
                     "event UI_Interaction_NoHints_Open", "hit UI_Interaction_NoHints_Open/Level/-=1",
                     "hit UI_Interaction/No_Hints/Level_1=-1",
                     "event UI_Interaction_NoHints_Close", "hit UI_Interaction_NoHints_Close/Level/-=1"}));
  // Hits are skipped, as only the events are expected to carry the level as a parameter.
  for (size_t i = before; i < all.size(); ++i)
    if (all[i]["type"] == "event") EXPECT_EQ(all[i]["params"], Json::parse(R"({"Level":1})"));
}
