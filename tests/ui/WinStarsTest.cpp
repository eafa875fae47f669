// The win's stars: the slots fade in, the stars the rope earned pop into them
// one after another with a rising pluck each, and the row goes with the tap; a
// level with no par shows none. The level select shows each level's best.
#include <gtest/gtest.h>

#include <vector>

#include "../flow/FlowFixture.h"
#include "app/GameScenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetQuery.h"
#include "flow/WinSequence.h"
#include "ui/LevelSelectController.h"
#include "ui/MainMenuController.h"
#include "ui/WinStarsRow.h"

using namespace flowtest;
using B = BaseSceneController;

namespace {

/// The drawn alpha of the widget of that name, or -1 while it is not on the screen.
float AlphaOf(GameSession& s, const std::string& name) {
  for (const auto& w : engine::ActiveWidgets(s.Engine()))
    if (w.name == name) return w.alpha;
  return -1;
}

/// The star plucks played so far, in order.
std::vector<std::string> StarSounds(GameSession& s) {
  std::vector<std::string> out;
  for (const auto& p : s.State().board.audio.sounds)
    if (p.source == "SoundFx" && p.clip.rfind("attach_", 0) == 0) out.push_back(p.clip);
  return out;
}

LevelData WithPar(int number, float par) {
  LevelData l = Level(number);
  l.par = par;
  return l;
}

}  // namespace

TEST(WinStars, PopInOneAfterAnotherOvershootingOnceAndOnlyFadeWithReducedMotion) {
  using R = WinStarsRow;
  struct Case {
    int star;
    float t;
    bool reduced;
    float scaleLow, scaleHigh, alphaLow, alphaHigh;
  } cases[] = {
      {0, R::kFirstStar - 0.01f, false, 1, 1, 0, 0},                      // not yet
      {0, R::kFirstStar + 0.5f * R::kPopSeconds, false, 1.0f, R::kPopPeak, 1, 1},  // growing past its size
      {0, R::kFirstStar + 0.6f * R::kPopSeconds, false, R::kPopPeak, R::kPopPeak, 1, 1},  // the one overshoot
      {0, R::kFirstStar + R::kPopSeconds, false, 1, 1, 1, 1},             // settled
      {1, R::kFirstStar + R::kStarStep - 0.01f, false, 1, 1, 0, 0},       // the second waits its turn
      {1, R::kFirstStar + R::kStarStep + 0.05f, false, R::kPopFrom, 0.9f, 0.2f, 0.8f},
      {2, 10.0f, false, 1, 1, 1, 1},
      {0, R::kFirstStar + 0.5f * R::kPopSeconds, true, 1, 1, 0.5f, 0.9f}, // reduced motion: fades, never grows
      {2, 10.0f, true, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    R::Look look = R::StarAt(c.star, c.t, c.reduced);
    std::string at = "star " + std::to_string(c.star) + " at " + std::to_string(c.t) + (c.reduced ? " reduced" : "");
    EXPECT_GE(look.scale, c.scaleLow - 1e-4f) << at;
    EXPECT_LE(look.scale, c.scaleHigh + 1e-4f) << at;
    EXPECT_GE(look.alpha, c.alphaLow - 1e-4f) << at;
    EXPECT_LE(look.alpha, c.alphaHigh + 1e-4f) << at;
  }
  // The aura ring spreads and fades with each pop, and is gone once the star has settled.
  for (int star = 0; star < 3; ++star) {
    float start = R::kFirstStar + R::kStarStep * static_cast<float>(star);
    EXPECT_EQ(R::AuraAt(star, start - 0.01f, false).alpha, 0) << star;
    R::Look early = R::AuraAt(star, start + 0.1f * R::kAuraSeconds, false);
    R::Look late = R::AuraAt(star, start + 0.8f * R::kAuraSeconds, false);
    EXPECT_GT(early.alpha, late.alpha) << star;
    EXPECT_LT(early.scale, late.scale) << star;
    EXPECT_LE(late.scale, R::kAuraTo) << star;
    EXPECT_EQ(R::AuraAt(star, start + R::kAuraSeconds, false).alpha, 0) << star;
    EXPECT_EQ(R::AuraAt(star, start + 0.1f * R::kAuraSeconds, true).alpha, 0) << "no ring with reduced motion";
  }
  EXPECT_EQ(R::SlotsAlphaAt(R::kSlotsDelay - 0.01f), 0);
  EXPECT_FLOAT_EQ(R::SlotsAlphaAt(R::kSlotsDelay + R::kSlotsFadeSeconds), 1);
  EXPECT_LT(R::kFirstStar + 2 * R::kStarStep + R::kPopSeconds, 1.3f) << "all three are in soon after the prompt";
}

TEST(WinStars, AWinShowsTheEarnedStarsWithAPluckEachUntilTheTapAndNoneWithoutPar) {
  // Two stars on level 1 (its 4-unit loop 10 % over par), none on level 2.
  GameSession s(Options(FreshDataDir("win_stars"), {WithPar(1, 4.0f / 1.1f), Level(2), Level(3)}));
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_EQ(AlphaOf(s, "WinStars"), -1);
  ASSERT_TRUE(WinWithKey(s));
  s.RunSeconds(WinStarsRow::kSlotsDelay / 2);
  EXPECT_EQ(AlphaOf(s, "WinStarSlot1"), -1) << "the win's own feedback first";
  s.RunSeconds(WinStarsRow::kFirstStar);
  EXPECT_GT(AlphaOf(s, "WinStarSlot3"), 0) << "three slots show how many there are to earn";
  EXPECT_GT(AlphaOf(s, "WinStar1"), 0);
  EXPECT_EQ(AlphaOf(s, "WinStar2"), -1) << "one after another";
  EXPECT_EQ(StarSounds(s), std::vector<std::string>{"attach_1.ogg"});
  s.RunSeconds(2.0f);
  EXPECT_FLOAT_EQ(AlphaOf(s, "WinStar1"), 1);
  EXPECT_FLOAT_EQ(AlphaOf(s, "WinStar2"), 1);
  EXPECT_EQ(AlphaOf(s, "WinStar3"), -1) << "the third slot stays empty";
  EXPECT_GT(AlphaOf(s, "WinStarSlot3"), 0);
  EXPECT_EQ(StarSounds(s), (std::vector<std::string>{"attach_1.ogg", "attach_2.ogg"})) << "a pluck per star, rising";
  TapBoard(s);
  s.RunFrames(2);
  EXPECT_EQ(AlphaOf(s, "WinStars"), -1) << "the tap moves on";
  ASSERT_TRUE(ReachLevel(s, 2));
  ASSERT_TRUE(WinWithKey(s));
  s.RunSeconds(3.0f);
  EXPECT_EQ(AlphaOf(s, "WinStars"), -1) << "a level with no par shows no stars";
  EXPECT_EQ(StarSounds(s).size(), 2u);
}

TEST(LevelSelect, EachButtonShowsItsLevelsBestStarsUnderTheNumber) {
  std::string dir = StartOnLevel("select_stars", 4);
  ASSERT_TRUE(GamePrefs::Open(dir));
  const int best[] = {3, 1, 0};
  for (int level = 1; level <= 3; ++level) {
    GamePrefs::SetLevelWon(level);
    GamePrefs::RaiseLevelStars(level, best[level - 1]);
  }
  GamePrefs::Flush();
  GamePrefs::Close();
  GameSessionOptions o = Options(dir, Levels(12));
  o.startScene = GameSceneNames::kMainMenu;
  GameSession s(o);
  // The pages are numbered a frame or two after the menu comes in.
  ASSERT_TRUE(s.RunUntil([] {
    auto* c = LevelSelectController::Instance.get();
    return c && !c->LevelSelectBlueprints.empty() && c->LevelSelectBlueprints[0]->LevelButtons[0]->Name() == "Level1";
  }, 120));
  s.RunFrames(2);
  auto& page = LevelSelectController::Instance->LevelSelectBlueprints[0];
  for (int level = 1; level <= 4; ++level) {
    engine::SceneObject* button = page->LevelButtons[static_cast<size_t>(level - 1)].get();
    engine::SceneObject* row = button->FindChild("LevelStars");
    ASSERT_NE(row, nullptr);
    int shown = level <= 3 ? best[level - 1] : 0;
    EXPECT_EQ(row->ActiveSelf(), shown > 0) << "level " << level;
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(row->FindChild("LevelStar" + std::to_string(k))->ActiveSelf(), k <= shown) << level << " star " << k;
    // The number moves up only to make room for the stars.
    float y = button->FindChild("LevelText")->GetComponent<engine::RectTransform>()->anchoredPosition.y;
    EXPECT_EQ(y > 5, shown > 0) << "level " << level;
  }
}
