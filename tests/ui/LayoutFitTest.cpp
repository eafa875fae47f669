// Every screen at a small phone, the reference phone, a tall phone and a
// landscape window: each text fits the box it is laid out in (so it never runs
// into its tile's edge), and the settings card leaves the menu row it opens
// over in view.
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "app/GameScenes.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetQuery.h"
#include "engine/ui/Widgets.h"
#include "flow/ModalPanels.h"
#include "services/ServiceClock.h"
#include "ui/LeaderboardScreen.h"
#include "ui/ReminderCard.h"
#include "ui/SettingsPanel.h"
#include "ui/UISceneManager.h"

using namespace flowtest;
using B = BaseSceneController;

namespace {

// Plays whole game sessions at four window sizes and measures what is on screen. Overflowing and
// Crowded each return a list of offenders, and the tests compare it with an empty list, so a
// failure prints the names. The level test walks one session from screen to screen, closing each
// before it opens the next, because leftover texts would be measured too. The reminder test runs
// two sessions on the same data with the service clock moved in between.
struct Size {
  int w, h;
};

// Also supplies the parameterised tests' name suffix, where gtest accepts only letters, digits and
// underscores, hence the plain "x".
std::string At(Size z) { return std::to_string(z.w) + "x" + std::to_string(z.h); }

/// "name: text" of every drawn text wider than its box.
std::vector<std::string> Overflowing(GameSession& s) {
  std::vector<std::string> out;
  for (engine::UIText* t : s.Engine().FindObjectsOfType<engine::UIText>()) {
    // Empty or fully transparent texts are passed over, so a screen has to have faded in before it
    // is measured.
    if (t->text.empty() || t->DrawColor().a <= 0) continue;
    auto* r = t->GetRectTransform();
    if (!r) continue;
    float ink = t->InkSize().x, box = r->LayoutRect().w;
    // One canvas unit of slack: in a box of 200, ink of 200.6 passes and 201.5 is listed. Only the
    // width is compared.
    if (ink > box + 1) out.push_back(t->Owner()->Name() + ": " + t->text + " " + std::to_string(ink) + " > " +
                                     std::to_string(box));
  }
  return out;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void; after a miss the test
// is marked failed and carries on.
engine::Rect ScreenRectOf(GameSession& s, const std::string& name) {
  engine::WidgetInfo w;
  EXPECT_TRUE(engine::FindWidget(s.Engine(), name, w)) << name;
  return w.rect;
}

// The comparisons are strict, so boxes that only share an edge do not overlap: one spanning x 0 to
// 10 and one starting at 10 are apart.
bool Overlap(engine::Rect a, engine::Rect b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Calls FreshDataDir each time, so a test that needs a second run on the same data must reuse the
// returned options.
GameSessionOptions Drawn(const std::string& dir, Size z, bool menu = false) {
  GameSessionOptions o = Options(FreshDataDir(dir), Levels(3), z.w, z.h);
  o.backend = engine::EngineConfig::Backend::Offscreen;
  if (menu) o.startScene = GameSceneNames::kMainMenu;
  return o;
}

}  // namespace

/// Labels side by side in a row: their ink keeps at least `gap` canvas units apart.
std::vector<std::string> Crowded(GameSession& s, const std::vector<std::string>& items, float gap) {
  std::vector<std::string> out;
  // Far enough left that the first item has no neighbour to be too close to.
  float lastRight = -1e9f;
  std::string last;
  for (const std::string& name : items) {
    engine::SceneObject* item = nullptr;
    for (engine::UIButton* b : s.Engine().FindObjectsOfType<engine::UIButton>())
      if (b->Owner()->Name() == name) item = b->Owner();
    engine::SceneObject* label = item ? item->FindChild("Label") : nullptr;
    auto* t = label ? label->GetComponent<engine::UIText>() : nullptr;
    // A missing label counts as an offender, so a renamed button cannot pass unnoticed; the next
    // item is then compared with the last label found.
    if (!t) {
      out.push_back(name + ": no label");
      continue;
    }
    engine::Rect r = t->GetRectTransform()->ScreenRect();
    float k = r.w / std::max(1.0f, t->GetRectTransform()->LayoutRect().w);  // screen pixels per canvas unit
    // Takes the ink as centred in its box. With a box of 200 units drawn 100 pixels wide, k is
    // 0.5, so ink of 120 units reaches 30 pixels to each side and a gap of 24 units becomes 12
    // pixels.
    float half = t->InkSize().x * k / 2, mid = r.x + r.w / 2;
    if (mid - half - lastRight < gap * k) out.push_back(last + " and " + name);
    lastRight = mid + half;
    last = name;
  }
  return out;
}

class LayoutFit : public ::testing::TestWithParam<Size> {};

TEST_P(LayoutFit, EveryTextFitsItsBoxOnEveryScreen) {
  {
    Size z = GetParam();
    GameSession s(Drawn("fit_level", z));
    ASSERT_TRUE(ReachPlay(s)) << At(z);
    ASSERT_TRUE(WinWithKey(s));
    s.RunSeconds(0.5f);
    TapBoard(s);
    ASSERT_TRUE(ReachLevel(s, 2)) << At(z);
    s.RunSeconds(0.5f);
    EXPECT_EQ(Overflowing(s), std::vector<std::string>{}) << "level at " << At(z);

    UISceneManager::Instance->UIButtonClicked(false);  // the in-game menu
    s.RunSeconds(0.5f);
    EXPECT_EQ(Overflowing(s), std::vector<std::string>{}) << "menu at " << At(z);
    // The names must run from left to right, since each label is compared only with the one before
    // it.
    EXPECT_EQ(Crowded(s, {"Leaderboard", "Mute", "NoAds", "Settings", "Menu"}, 24), std::vector<std::string>{})
        << "the menu row's words run together at " << At(z);

    SettingsPanel::Open();
    s.RunSeconds(0.5f);
    EXPECT_EQ(Overflowing(s), std::vector<std::string>{}) << "settings at " << At(z);
    // Measured while the card is still open; the row's items are looked up in the same state.
    engine::Rect card = ScreenRectOf(s, "SettingsCard");
    for (const char* item : {"Leaderboard", "Mute", "NoAds", "Settings", "Menu"})
      EXPECT_FALSE(Overlap(card, ScreenRectOf(s, item))) << "the settings card covers " << item << " at " << At(z);
    SettingsPanel::Close();

    LeaderboardScreen::Open();
    s.RunFrames(2);
    EXPECT_EQ(Overflowing(s), std::vector<std::string>{}) << "leaderboard at " << At(z);
    LeaderboardScreen::Close();
    LeaderboardScreen::ShowSignInFailed();
    s.RunFrames(2);
    EXPECT_EQ(Overflowing(s), std::vector<std::string>{}) << "failed sign-in at " << At(z);
    LeaderboardScreen::HideSignInFailed();

    ModalPanels::OpenNoAds();
    s.RunSeconds(0.6f);
    EXPECT_EQ(Overflowing(s), std::vector<std::string>{}) << "no-ads panel at " << At(z);
    ModalPanels::CloseNoAds();
    // Lets the closing panel fade out fully, or its texts would be measured along with the next
    // panel's.
    s.RunSeconds(0.6f);
    ModalPanels::OpenNoHints();
    s.RunSeconds(0.6f);
    EXPECT_EQ(Overflowing(s), std::vector<std::string>{}) << "no-hints panel at " << At(z);
  }
}

TEST_P(LayoutFit, TheMainMenuFits) {
  {
    Size z = GetParam();
    GameSession s(Drawn("fit_menu", z, true));
    s.RunSeconds(1.5f);
    EXPECT_EQ(Overflowing(s), std::vector<std::string>{}) << "main menu at " << At(z);
  }
}

// The reminder card on the menu, with the longest reminder alone and with the
// newest of three: its lines fit, and it stays clear of the title and the buttons.
TEST_P(LayoutFit, TheReminderCardFitsOnTheMenu) {
  const long long start = 1803902400000LL, day = 24LL * 3600 * 1000;
  Size z = GetParam();
  // After one day a single reminder is due; after eight there are several, so the card also
  // carries its count of the others.
  for (int days : {1, 8}) {
    SCOPED_TRACE(std::to_string(days) + " days away at " + At(z));
    GameSessionOptions o = Drawn("fit_reminder", z, true);
    ServiceClock::SetForTest(start);
    {
      // The first run stores the reminders and must end before the second opens the same
      // directory.
      GameSession first(o);
      first.RunFrames(5);
    }
    // The extra minute puts the clock just past the whole number of days.
    ServiceClock::SetForTest(start + days * day + 60000);
    GameSession s(o);
    ASSERT_TRUE(s.RunUntil([] { return ReminderCard::IsShowing(); }, 240));
    s.RunSeconds(0.5f);
    EXPECT_EQ(Overflowing(s), std::vector<std::string>{});
    engine::Rect card = ScreenRectOf(s, "ReminderCard");
    for (const char* item : {"Underline", "Tagline", "Play"})
      EXPECT_FALSE(Overlap(card, ScreenRectOf(s, item))) << "the card covers " << item;
    ServiceClock::SetForTest(-1);
  }
}

// Three portrait shapes and one landscape; 540x960 has the same proportions as 1080x1920 at half
// the scale.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutFit,
                         ::testing::Values(Size{540, 960}, Size{1080, 1920}, Size{1440, 3200}, Size{1280, 720}),
                         [](const ::testing::TestParamInfo<Size>& i) { return At(i.param); });
