#include "ui/LeaderboardScreen.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "services/GameServicesClient.h"
#include "ui/InterfaceStyle.h"

namespace {
using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using InterfaceStyle::kCoral;
using InterfaceStyle::kCream;
using InterfaceStyle::kMustard;

const Color kCard{0.149f, 0.169f, 0.282f, 1};
const Color kSlate{0.29f, 0.322f, 0.439f, 1};
const Color kRow{0.188f, 0.212f, 0.345f, 1};
const Color kMuted{0.78f, 0.76f, 0.72f, 1};
const Color kLocked{0.42f, 0.44f, 0.55f, 1};
const Color kDim{0.02f, 0.03f, 0.06f, 0.72f};

const char* const kBoardTitles[] = {"Levels reached", "Metres of rope", "Pegs wrapped", "Time played"};
const char* const kAchievementTitles[] = {"Ten levels",     "Twenty levels", "Is that even legal?", "Over 100",
                                          "God of thunder", "No banana",     "A triple",            "Make it double"};

struct Builder {
  engine::Engine& e;
  engine::Scene* scene;
  std::string font = InterfaceStyle::FontPath();

  SceneObject* Box(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size) {
    SceneObject* o = e.CreateObject(name, scene);
    if (parent) o->SetParent(parent, false);
    o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    return o;
  }
  engine::UIImage* Shape(SceneObject* o, engine::ShapeKind kind, Color c, float corner = 0.2f) {
    auto* img = o->AddComponent<engine::UIImage>();
    engine::ShapeDesc d;
    d.kind = kind;
    d.cornerRadius = corner;
    img->sprite = engine::Sprite::Shape(d);
    img->color = c;
    return img;
  }
  engine::UIText* Text(SceneObject* parent, const std::string& text, float size, Color c, Vec2 at, Vec2 box,
                       engine::UIText::HAlign align = engine::UIText::HAlign::Center) {
    SceneObject* o = Box("Text", parent, at, box);
    auto* t = o->AddComponent<engine::UIText>();
    t->text = text;
    t->fontPath = font;
    t->fontSize = size;
    t->color = c;
    t->hAlign = align;
    return t;
  }
};
}  // namespace

std::string LeaderboardScreen::ShortDate(const std::string& iso) {
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int y = 0, m = 0, d = 0;
  if (std::sscanf(iso.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12) return "";
  return std::to_string(d) + " " + months[m - 1] + " " + std::to_string(y);
}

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
  Builder b{e, GetScene()};
  SceneObject* canvas = e.CreateObject("LeaderboardCanvas", GetScene());
  canvas->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
  SceneObject* panel = e.CreateObject("LeaderboardPanel", GetScene());
  panel->SetParent(canvas, false);
  panel->AddComponent<RectTransform>()->Stretch();
  // The dimmed board behind takes every touch, so nothing reaches the rope.
  panel->AddComponent<engine::UIImage>()->color = kDim;
  _panel = panel;

  SceneObject* edge = b.Box("CardEdge", panel, {0, 0}, {948, 1648});
  b.Shape(edge, engine::ShapeKind::RoundedRectangle, kSlate, 0.06f);
  SceneObject* card = b.Box("Card", panel, {0, 0}, {940, 1640});
  b.Shape(card, engine::ShapeKind::RoundedRectangle, kCard, 0.06f);

  b.Text(card, "Leaderboards", 68, kCream, {0, 720}, {860, 90});
  for (int i = 0; i < 4; ++i) {
    float y = 590 - 120.0f * static_cast<float>(i);
    SceneObject* row = b.Box("Board" + std::to_string(i), card, {0, y}, {840, 104});
    b.Shape(row, engine::ShapeKind::RoundedRectangle, kRow, 0.3f);
    b.Text(row, kBoardTitles[i], 42, kCream, {-130, 14}, {540, 56}, engine::UIText::HAlign::Left);
    _boardDates.push_back(b.Text(row, "", 30, kMuted, {-130, -26}, {540, 40}, engine::UIText::HAlign::Left));
    _boardValues.push_back(b.Text(row, "", 52, kMustard, {250, 0}, {280, 70}, engine::UIText::HAlign::Right));
  }

  b.Text(card, "Achievements", 60, kCream, {0, 60}, {860, 80});
  for (int i = 0; i < 8; ++i) {
    float x = i % 2 == 0 ? -212.0f : 212.0f;
    float y = -60 - 150.0f * static_cast<float>(i / 2);
    SceneObject* tile = b.Box("Achievement" + std::to_string(i), card, {x, y}, {408, 132});
    b.Shape(tile, engine::ShapeKind::RoundedRectangle, kRow, 0.25f);
    SceneObject* badge = b.Box("Badge", tile, {-152, 0}, {70, 70});
    b.Shape(badge, engine::ShapeKind::Disc, kCoral);
    _achievementBadges.push_back(badge);
    b.Text(tile, kAchievementTitles[i], 29, kCream, {46, 18}, {300, 48}, engine::UIText::HAlign::Left);
    _achievementDates.push_back(b.Text(tile, "", 26, kMuted, {46, -26}, {300, 40}, engine::UIText::HAlign::Left));
  }

  SceneObject* close = b.Box("LeaderboardClose", card, {0, -700}, {520, 120});
  b.Shape(close, engine::ShapeKind::RoundedRectangle, kCoral, 0.5f);
  close->AddComponent<engine::UIButton>()->onClick.Add([] { LeaderboardScreen::Close(); });
  b.Text(close, "Close", 52, kCream, {0, 0}, {520, 120});

  panel->SetActive(false);
  LocalGameServices::ScreenOpener() = [] { LeaderboardScreen::Open(); };
}

void LeaderboardScreen::OnDestroy() {
  if (Instance.get() == this) {
    Instance = nullptr;
    LocalGameServices::ScreenOpener() = nullptr;
  }
}

void LeaderboardScreen::Refresh() {
  LocalGameServices* local = LocalGameServices::Active();
  if (!local) return;
  std::vector<ScoreRecord> scores = local->Scores();
  for (size_t i = 0; i < scores.size() && i < _boardValues.size(); ++i) {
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
