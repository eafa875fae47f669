// The settings panel played through the screen, as a player taps it: opened from
// the in-game menu, its switches and sliders store at once and apply at once.
#include "../flow/FlowFixture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetQuery.h"
#include "engine/ui/Widgets.h"
#include "flow/GamePrefs.h"
#include "flow/Settings.h"
#include "ui/SettingsPanel.h"

namespace {

using namespace flowtest;

// A data folder of a player who has been here before: no first-opening intro.
std::string ReturningPlayer(const std::string& name) {
  std::string d = FreshDataDir(name);
  EXPECT_TRUE(GamePrefs::Open(d));
  GamePrefs::SetInt(Prefs::LastPlayedLevel, 1);
  GamePrefs::Flush();
  GamePrefs::Close();
  return d;
}

GameSessionOptions ReturningPlayerOptions(const std::string& name) { return Options(ReturningPlayer(name), Levels(2)); }

// A tap at a point of a touch area: 0..1 across it, in the middle of its height.
bool Press(GameSession& s, const std::string& name, float across = 0.5f) {
  engine::WidgetInfo w;
  if (!engine::FindWidget(s.Engine(), name, w) || !w.touchable) return false;
  s.TapScreen({w.rect.x + w.rect.w * across, w.rect.y + w.rect.h * 0.5f});
  s.RunSeconds(0.4f);  // past the menu's own pacing and its animations
  return true;
}

TEST(SettingsPanel, OpensFromTheMenuAndItsSwitchesStoreAtOnce) {
  GameSession s(Options(ReturningPlayer("settings_panel"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  s.RunSeconds(0.5f);  // the buttons' entry animations
  ASSERT_TRUE(Press(s, "Home"));
  ASSERT_TRUE(Press(s, "Settings"));
  ASSERT_TRUE(SettingsPanel::IsOpen());

  int flushes = GamePrefs::FlushCount();
  ASSERT_TRUE(Press(s, "ColourSafe"));
  EXPECT_TRUE(Settings::Get().colourSafe);
  EXPECT_EQ(GamePrefs::FlushCount(), flushes + 1);
  EXPECT_FALSE(GamePrefs::HasUnflushedChanges());
  ASSERT_TRUE(Press(s, "ReducedMotion"));
  EXPECT_TRUE(Settings::Get().reducedMotion);
  ASSERT_TRUE(Press(s, "ReducedMotion"));
  EXPECT_FALSE(Settings::Get().reducedMotion);

  ASSERT_TRUE(Press(s, "SettingsDone"));
  EXPECT_FALSE(SettingsPanel::IsOpen());
}

TEST(SettingsPanel, ASliderTakesTheValueUnderTheFingerAndStoresItWhenLifted) {
  GameSession s(Options(ReturningPlayer("settings_slider"), Levels(2)));
  ASSERT_TRUE(ReachPlay(s));
  s.RunSeconds(0.5f);
  SettingsPanel::Open();
  s.RunFrame();
  engine::RectTransform* track = nullptr;
  for (auto& s : SettingsPanel::Instance->sliders)
    if (s.music) track = s.track;
  ASSERT_NE(track, nullptr);
  engine::Rect t = track->ScreenRect();
  int flushes = GamePrefs::FlushCount();
  s.TouchScreen(GameSession::Phase::Down, {t.x + t.w * 0.25f, t.y + t.h / 2});
  s.RunFrames(2);
  s.TouchScreen(GameSession::Phase::Move, {t.x + t.w * 0.6f, t.y + t.h / 2});
  s.RunFrames(2);
  EXPECT_NEAR(Settings::Get().musicVolume, 0.6f, 0.011f);
  EXPECT_EQ(GamePrefs::FlushCount(), flushes) << "nothing is stored while the finger is down";
  s.TouchScreen(GameSession::Phase::Up, {t.x + t.w * 0.6f, t.y + t.h / 2});
  s.RunFrames(2);
  EXPECT_EQ(GamePrefs::FlushCount(), flushes + 1);
  EXPECT_FALSE(GamePrefs::HasUnflushedChanges());
  // Past either end the slider stops at silent or full.
  s.TapScreen({t.x - 4, t.y + t.h / 2});
  s.RunFrames(2);
  EXPECT_FLOAT_EQ(Settings::Get().musicVolume, 0.0f);
}

TEST(SettingsPanel, TheBoardBehindTheOpenPanelNeverMovesTheRope) {
  GameSession s(ReturningPlayerOptions("settings_block"));
  ASSERT_TRUE(ReachPlay(s));
  s.RunSeconds(2.0f);  // the rope has dropped and come to rest
  engine::Vec2 before{s.State().board.ropeEndX, s.State().board.ropeEndY};
  SettingsPanel::Open();
  s.RunFrame();
  // The rope end lies under the panel: a drag from it belongs to the panel.
  s.Drag({before, {before.x + 1.5f, before.y - 2.0f}}, 0.1f);
  s.RunFrames(5);
  EXPECT_FALSE(s.GetPointer()->IsTouchingRope());
  EXPECT_NEAR(s.State().board.ropeEndX, before.x, 1e-3f);
  EXPECT_NEAR(s.State().board.ropeEndY, before.y, 1e-3f);
  EXPECT_TRUE(SettingsPanel::IsOpen());
  // A tap on the dimmed board beside the card closes the panel.
  s.TapScreen({6, 6});
  s.RunFrames(2);
  EXPECT_FALSE(SettingsPanel::IsOpen());
}

}  // namespace
