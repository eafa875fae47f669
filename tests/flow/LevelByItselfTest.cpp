// A level started by itself (no level controller): the win shows as in the
// game (the camera zooms out) and a tap moves on to the next level, or plays
// the same one again when there is none.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "app/LevelSession.h"
#include "app/EffectsState.h"
#include "engine/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetQuery.h"
#include "engine/ui/Widgets.h"
#include "ui/InterfaceStyle.h"
#include "flow/MainCamera.h"

using namespace flowtest;

namespace {

void TapAway(LevelSession& s) {
  s.Touch(LevelSession::Phase::Down, {2.2f, -4.0f});
  s.RunFrame();
  s.Touch(LevelSession::Phase::Up, {2.2f, -4.0f});
  s.RunFrame();
}

bool WinWithKeyS(LevelSession& s) {
  s.TapKey("S");
  return s.State().won;
}

float HalfHeight() { return MainCamera::Instance() ? MainCamera::Instance()->orthographicSize : 0; }

}  // namespace

TEST(LevelByItself, WinZoomsOutAndATapMovesOnToTheNextLevel) {
  LevelSessionOptions o;
  int asked = 0;
  o.nextLevel = [&asked](const LevelData&) {
    ++asked;
    return Level(2, 3);
  };
  LevelSession s(Level(1, 2), o);
  s.RunFrames(30);
  ASSERT_TRUE(WinWithKeyS(s));
  s.RunFrames(100);  // past the 1.5 s zoom-out
  EXPECT_NEAR(HalfHeight(), 5 * 1.2f, 1e-3f);
  TapAway(s);
  s.RunFrames(30);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s.LevelsStarted(), 2);
  BoardState st = s.State();
  EXPECT_FALSE(st.won);
  ASSERT_EQ(st.circles.size(), 3u);
  EXPECT_EQ(st.circles[2].name, "C");
  EXPECT_NE(s.FindCircle("C"), nullptr) << "the next level's board is in";
  EXPECT_FLOAT_EQ(HalfHeight(), 5.0f) << "the new level's own camera";
  EXPECT_EQ(s.Engine().LoadedScenes().size(), 2u) << "the support scene and one level";
  // The next level plays and wins like the first.
  ASSERT_TRUE(WinWithKeyS(s));
}

TEST(LevelByItself, WithNoNextLevelATapPlaysItAgainAndOnlyOnce) {
  LevelSession s(Level(1, 2));
  s.RunFrames(30);
  ASSERT_TRUE(WinWithKeyS(s));
  s.RunFrames(10);
  TapAway(s);
  TapAway(s);  // a second tap while the level is coming in changes nothing
  s.RunFrames(30);
  EXPECT_EQ(s.LevelsStarted(), 2);
  EXPECT_FALSE(s.State().won);
  EXPECT_EQ(s.State().circles.size(), 2u);
  EXPECT_FLOAT_EQ(HalfHeight(), 5.0f) << "the zoom stopped at the tap and the camera was reset";
  ASSERT_TRUE(WinWithKeyS(s));
  s.RunFrames(10);
  TapAway(s);
  s.RunFrames(30);
  EXPECT_EQ(s.LevelsStarted(), 3);
}

// Tests and tools drive the bare board: nothing over it takes a touch and
// nothing glows. The game's look is asked for, as the command line does.
TEST(LevelByItself, TheBoardIsBareUnlessTheGamesLookIsAskedFor) {
  for (bool look : {false, true}) {
    SCOPED_TRACE(look ? "the game's look" : "bare");
    LevelSessionOptions o;
    o.gameLook = look;
    LevelSession s(Level(1, 2), o);
    s.RunFrames(5);
    engine::WidgetInfo w;
    EXPECT_EQ(engine::FindWidget(s.Engine(), "Restart", w), look);
    EXPECT_EQ(engine::FindWidget(s.Engine(), "Hint", w), look);
    EXPECT_EQ(ReadEffectsState(&s.Engine()).bloom, look);
    EXPECT_EQ(s.Engine().Find("BgGradient") != nullptr, look);
  }
}

// Without a caption the top bar shows the level's title alone, and a long one
// gets smaller print that still fits the bar.
TEST(LevelByItself, TheTopBarNamesALevelByItsTitleAndALongTitleStillFits) {
  struct Case {
    const char* title;
    bool smaller;
  };
  struct Size {
    int w, h;
  };
  const Case cases[] = {{"Level 3", false}, {"Around the two wells and back up the hill", true}};
  const Size sizes[] = {{540, 960}, {1280, 720}, {1440, 3200}};
  for (const Case& c : cases) for (const Size& z : sizes) {
    SCOPED_TRACE(std::string(c.title) + " at " + std::to_string(z.w) + "x" + std::to_string(z.h));
    LevelData level = Level(1, 2);
    level.name = c.title;
    LevelSessionOptions o;
    o.gameLook = true;
    o.backend = engine::EngineConfig::Backend::Offscreen;
    o.width = z.w;
    o.height = z.h;
    LevelSession s(level, o);
    s.RunFrames(3);
    s.Engine().Draw();
    engine::WidgetInfo caption, text;
    EXPECT_FALSE(engine::FindWidget(s.Engine(), "Caption", caption)) << "no caption over a title";
    ASSERT_TRUE(engine::FindWidget(s.Engine(), "LevelText", text));
    EXPECT_EQ(text.text, c.title);
    auto* t = text.object->GetComponent<engine::UIText>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fontSize < InterfaceStyle::kLevelText, c.smaller);
    EXPECT_LE(t->InkSize().x, t->GetRectTransform()->LayoutRect().w + 1);
    EXPECT_GT(t->InkSize().x, 0);
  }
}
