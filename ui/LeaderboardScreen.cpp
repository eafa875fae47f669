/*
 * Builds a leaderboard card and a sign-in failure card once, both hidden, and afterwards switches
 * them on and off. The static functions that show and hide them reach the live component through
 * Instance and do nothing when there is none. OnCreate registers two callbacks with the services,
 * and OnDestroy takes them back. Opening first runs Refresh, which copies the stored scores and
 * achievements into the labels kept from the build, matching them by index.
 */
#include "ui/LeaderboardScreen.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "services/GameServicesClient.h"
#include "services/PlatformServiceManager.h"
#include "ui/InterfaceStyle.h"
#include "ui/WidgetBuilder.h"

namespace {
using engine::Color;
using engine::SceneObject;
using namespace InterfaceStyle;

const Color kRow{0.188f, 0.212f, 0.345f, 1};
const Color kLocked{0.42f, 0.44f, 0.55f, 1};
const Color kDim{0.02f, 0.03f, 0.06f, 0.72f};

// A title's position is its board number: it picks the row, the score record Refresh puts there
// and the number ValueText compares, so a reordering has to keep all of these in step.
const char* const kBoardTitles[] = {"Levels reached", "Metres of rope", "Pegs wrapped", "Time played"};
const char* const kAchievementTitles[] = {"Ten levels",     "Twenty levels", "Is that even legal?", "Over 100",
                                          "God of thunder", "No banana",     "A triple",            "Make it double"};

}  // namespace

// Scanning stops after the day, so a time behind it is ignored, and the day loses its leading
// zero: "2025-03-07T10:00:00Z" gives "7 Mar 2025". Empty text yields fewer than three numbers and
// so an empty result; the month is checked because it indexes the table.
std::string LeaderboardScreen::ShortDate(const std::string& iso) {
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int y = 0, m = 0, d = 0;
  if (std::sscanf(iso.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12) return "";
  return std::to_string(d) + " " + months[m - 1] + " " + std::to_string(y);
}

// Only the time board is formatted, from a value in seconds. 125 gives "2 m 05 s"; from 3600 on
// the seconds are dropped, so 3900 gives "1 h 05 m" (3900 / 60 is 65, and 65 % 60 is 5).
std::string LeaderboardScreen::ValueText(int board, long long value) {
  if (board != static_cast<int>(LeaderBoardType::TimePlayed)) return std::to_string(value);
  char text[32];
  if (value < 3600)
    std::snprintf(text, sizeof text, "%lld m %02lld s", value / 60, value % 60);
  else
    std::snprintf(text, sizeof text, "%lld h %02lld m", value / 3600, value / 60 % 60);
  return text;
}

void LeaderboardScreen::OnCreate() {
  Instance = this;
  engine::Engine& e = GetEngine();
  engine::Engine::BuildScope scope(e);
  WidgetBuilder b(e, *GetScene());
  SceneObject* canvas = e.CreateObject("LeaderboardCanvas", GetScene());
  canvas->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
  SceneObject* panel = b.Fill("LeaderboardPanel", canvas);
  // The dimmed board behind takes every touch, so nothing reaches the rope.
  b.Image(panel, kDim, {}, true);
  _panel = panel;

  // Eight units larger than the card both ways and centred with it, so a slate rim four units wide
  // shows around the card.
  SceneObject* edge = b.Box("CardEdge", panel, {0, 0}, {948, 1648});
  b.Shape(edge, engine::ShapeKind::RoundedRectangle, kSlate, 0.06f);
  SceneObject* card = b.Box("Card", panel, {0, 0}, {940, 1640});
  b.Shape(card, engine::ShapeKind::RoundedRectangle, kCard, 0.06f);

  b.Label("Text", card, {0, 720}, {860, 90}, "Leaderboards", 68, kCream);
  for (int i = 0; i < 4; ++i) {
    // Rows start at 590 and step down by 120, the last at 230; being 104 high, they leave gaps of
    // 16.
    float y = 590 - 120.0f * static_cast<float>(i);
    SceneObject* row = b.Box("Board" + std::to_string(i), card, {0, y}, {840, 104});
    b.Shape(row, engine::ShapeKind::RoundedRectangle, kRow, 0.3f);
    b.Label("Text", row, {-130, 14}, {540, 56}, kBoardTitles[i], 42, kCream, engine::UIText::HAlign::Left);
    _boardDates.push_back(b.Label("Text", row, {-130, -26}, {540, 40}, "", 30, kMutedCream, engine::UIText::HAlign::Left));
    _boardValues.push_back(b.Label("Text", row, {250, 0}, {280, 70}, "", 52, kMustard, engine::UIText::HAlign::Right));
  }

  b.Label("Text", card, {0, 60}, {860, 80}, "Achievements", 60, kCream);
  for (int i = 0; i < 8; ++i) {
    float x = i % 2 == 0 ? -212.0f : 212.0f;
    // Two tiles to a row, the integer division giving the row: tile 5 goes right in row 2, at y =
    // -60 - 300 = -360.
    float y = -60 - 150.0f * static_cast<float>(i / 2);
    SceneObject* tile = b.Box("Achievement" + std::to_string(i), card, {x, y}, {408, 132});
    b.Shape(tile, engine::ShapeKind::RoundedRectangle, kRow, 0.25f);
    SceneObject* badge = b.Box("Badge", tile, {-160, 0}, {64, 64});
    b.Shape(badge, engine::ShapeKind::Disc, kCoral);
    // Badges and date labels are appended in the same order, since Refresh uses one index for
    // both.
    _achievementBadges.push_back(badge);
    // The longest title ("Is that even legal?") fits with room to the tile's edge.
    b.Label("Text", tile, {34, 18}, {300, 48}, kAchievementTitles[i], 27, kCream, engine::UIText::HAlign::Left);
    _achievementDates.push_back(b.Label("Text", tile, {34, -26}, {300, 40}, "", 26, kMutedCream, engine::UIText::HAlign::Left));
  }

  SceneObject* close = b.Box("LeaderboardClose", card, {0, -700}, {520, 120});
  b.Shape(close, engine::ShapeKind::RoundedRectangle, kCoral, 0.5f);
  close->AddComponent<engine::UIButton>()->onClick.Add([] { LeaderboardScreen::Close(); });
  // Navy on coral: cream there would be too faint to read.
  b.Label("Text", close, {0, 0}, {520, 120}, "Close", 52, kNavy);

  panel->SetActive(false);
  LocalGameServices::ScreenOpener() = [] { LeaderboardScreen::Open(); };
  BuildSignInFailed(b, canvas);
  PlatformServiceManager::LeaderboardSignInFailed() = [] { LeaderboardScreen::ShowSignInFailed(); };
}

void LeaderboardScreen::BuildSignInFailed(WidgetBuilder& b, SceneObject* canvas) {
  // Said on screen when the leaderboard's sign-in fails or is cancelled, with the
  // way to try again; the dimmed board behind takes every touch.
  SceneObject* panel = b.Fill("SignInFailedPanel", canvas);
  b.Image(panel, kDim, {}, true);
  SceneObject* edge = b.Box("CardEdge", panel, {0, 0}, {888, 648});
  b.Shape(edge, engine::ShapeKind::RoundedRectangle, kSlate, 0.09f);
  SceneObject* card = b.Box("Card", panel, {0, 0}, {880, 640});
  b.Shape(card, engine::ShapeKind::RoundedRectangle, kCard, 0.09f);
  b.Label("Title", card, {0, 200}, {840, 90}, kSignInFailedText, 64, kCream);
  b.Label("Body", card, {0, 110}, {800, 60}, "Sign in to see the leaderboards.", 36, kMutedCream);
  SceneObject* retry = b.Box("SignInRetry", card, {0, -40}, {600, 130});
  b.Shape(retry, engine::ShapeKind::RoundedRectangle, kCoral, 0.5f);
  // Hides before asking again: a new failure reported during the call would otherwise be covered
  // up by the hide that followed it.
  retry->AddComponent<engine::UIButton>()->onClick.Add([] {
    HideSignInFailed();
    PlatformServiceManager::ShowLeaderBoard();
  });
  b.Label("Text", retry, {0, 0}, {600, 130}, "Try again", 52, kNavy);
  SceneObject* close = b.Box("SignInFailedClose", card, {0, -200}, {600, 120});
  b.Shape(close, engine::ShapeKind::RoundedRectangle, kRow, 0.5f);
  close->AddComponent<engine::UIButton>()->onClick.Add([] { HideSignInFailed(); });
  b.Label("Text", close, {0, 0}, {600, 120}, "Close", 46, kMutedCream);
  panel->SetActive(false);
  _signInFailed = panel;
}

void LeaderboardScreen::ShowSignInFailed() {
  LeaderboardScreen* self = Instance.get();
  if (self && self->_signInFailed) self->_signInFailed->SetActive(true);
}

void LeaderboardScreen::HideSignInFailed() {
  LeaderboardScreen* self = Instance.get();
  if (self && self->_signInFailed) self->_signInFailed->SetActive(false);
}

bool LeaderboardScreen::IsSignInFailedShown() {
  LeaderboardScreen* self = Instance.get();
  return self && self->_signInFailed && self->_signInFailed->ActiveSelf();
}

// Only the instance still registered clears the callbacks, so an older screen destroyed after a
// newer one took its place leaves the newer one's callbacks alone.
void LeaderboardScreen::OnDestroy() {
  if (Instance.get() == this) {
    Instance = nullptr;
    LocalGameServices::ScreenOpener() = nullptr;
    PlatformServiceManager::LeaderboardSignInFailed() = nullptr;
  }
}

void LeaderboardScreen::Refresh() {
  LocalGameServices* local = LocalGameServices::Active();
  // With no active local services the labels keep their former text.
  if (!local) return;
  std::vector<ScoreRecord> scores = local->Scores();
  // Stops at the shorter of the two lists, so extra records are ignored and rows without a record
  // keep their text.
  for (size_t i = 0; i < scores.size() && i < _boardValues.size(); ++i) {
    // A dash marks a board with no posted score, which sets it apart from a posted value of 0.
    _boardValues[i]->text = scores[i].posted ? ValueText(static_cast<int>(i), scores[i].best) : "-";
    _boardDates[i]->text = scores[i].posted ? "Best on " + ShortDate(scores[i].bestAt) : "No score yet";
  }
  std::vector<AchievementRecord> all = local->Achievements();
  for (size_t i = 0; i < all.size() && i < _achievementDates.size(); ++i) {
    _achievementDates[i]->text = all[i].unlocked ? ShortDate(all[i].unlockedAt) : "Locked";
    if (auto* img = _achievementBadges[i]->GetComponent<engine::UIImage>())
      img->color = all[i].unlocked ? kMustard : kLocked;
  }
}

void LeaderboardScreen::Open() {
  LeaderboardScreen* self = Instance.get();
  if (!self || !self->_panel) return;
  // Filled before it is shown; the labels don't follow the records while the card stays open.
  self->Refresh();
  self->_panel->SetActive(true);
}

void LeaderboardScreen::Close() {
  LeaderboardScreen* self = Instance.get();
  if (self && self->_panel) self->_panel->SetActive(false);
}

bool LeaderboardScreen::IsOpen() {
  LeaderboardScreen* self = Instance.get();
  return self && self->_panel && self->_panel->ActiveSelf();
}
