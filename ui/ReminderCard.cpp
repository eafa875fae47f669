#include "ui/ReminderCard.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TextMeasurer.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "flow/GamePrefs.h"
#include "flow/Settings.h"
#include "hints/HintButton.h"
#include "hints/HintManager.h"
#include "hints/LevelHintLoader.h"
#include "services/LocalNotificationScript.h"
#include "ui/InterfaceStyle.h"
#include "ui/MainMenuController.h"
#include "ui/UISceneManager.h"
#include "ui/WidgetBuilder.h"

using engine::SceneObject;
using engine::Vec2;
using namespace InterfaceStyle;

namespace {

/// The light bulb, U+1F4A1, as the reminders' texts carry it.
const std::string kBulbEmoji = "\xF0\x9F\x92\xA1";

/// Over the main menu (-2), under the kept fade canvas; between levels above the level-change fade (100).
constexpr int kOverMenuOrder = -1;
constexpr int kOverFadeOrder = 101;

// The card's layout, in canvas units at the reference size.
constexpr float kWidth = 960;
constexpr float kPad = 44;
constexpr float kHeader = 120;
constexpr float kTextTop = kPad + kHeader + 28;
constexpr float kLineStep = 60;
constexpr float kButtonHeight = 132;
constexpr float kButtonWidth = 560;
constexpr float kTextToButton = 36;
/// From the top of the screen on the menu: over the title's little board, which steps aside.
constexpr float kMenuTop = kEdge;
constexpr int kMaxLines = 4;

/// Seconds a promised hint waits for its level to be in play.
constexpr float kHintPatience = 10;

float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

engine::TextMeasurer* Measurer() {
  static std::unique_ptr<engine::TextMeasurer> m = engine::CreateFontMeasurer();
  return m.get();
}

}  // namespace

const char* ReminderActionName(ReminderAction a) { return a == ReminderAction::Hint ? "hint" : "play"; }

// ---------------------------------------------------------------- what the card says

ReminderPick ReminderCard::PickNewest(const std::vector<Notification>& due) {
  ReminderPick p;
  for (size_t i = 0; i < due.size(); ++i) {
    if (p.newest < 0) {
      p.newest = static_cast<int>(i);
      continue;
    }
    const Notification& best = due[static_cast<size_t>(p.newest)];
    if (due[i].fireMs > best.fireMs || (due[i].fireMs == best.fireMs && due[i].id > best.id))
      p.newest = static_cast<int>(i);
  }
  p.others = due.empty() ? 0 : static_cast<int>(due.size()) - 1;
  return p;
}

ReminderAction ReminderCard::ActionFor(const std::string& text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("hint") != std::string::npos ? ReminderAction::Hint : ReminderAction::Play;
}

std::string ReminderCard::DrawnText(const std::string& text) {
  // The emoji stands between two sentences: the line breaks there instead.
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, kBulbEmoji.size(), kBulbEmoji) == 0) {
      i += kBulbEmoji.size();
      while (!out.empty() && out.back() == ' ') out.pop_back();
      while (i < text.size() && text[i] == ' ') ++i;
      if (!out.empty() && i < text.size()) out += '\n';
      continue;
    }
    out += text[i++];
  }
  size_t first = out.find_first_not_of(' ');
  size_t last = out.find_last_not_of(' ');
  return first == std::string::npos ? "" : out.substr(first, last - first + 1);
}

std::string ReminderCard::MoreText(int others) { return others > 0 ? "+" + std::to_string(others) + " more" : ""; }

std::string ReminderCard::ActionLabel(ReminderAction action, int level) {
  return action == ReminderAction::Hint ? "Get a hint" : "Play level " + std::to_string(level);
}

std::vector<std::string> ReminderCard::WrapLines(const std::string& text, float maxWidth,
                                                 const std::function<float(const std::string&)>& width) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      ++i;
      continue;
    }
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = text.find_first_of(" \n", i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end;
    std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && width(longer) > maxWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// ---------------------------------------------------------------- life

bool ReminderCard::IsShowing() { return Instance && Instance->_up; }

bool ReminderCard::HasWaiting() { return Instance && !Instance->_due.empty(); }

const Notification* ReminderCard::Shown() const {
  return _up && _pick.newest >= 0 ? &_due[static_cast<size_t>(_pick.newest)] : nullptr;
}

void ReminderCard::OnCreate() {
  Instance = this;
  Build();
  engine::Ref<ReminderCard> self(this);
  LocalNotificationScript::CardShower() = [self](const Notification& n) {
    if (self) self->Take(n);
  };
}

void ReminderCard::OnStart() {
  // Reminders delivered before the interface was there.
  for (const Notification& n : LocalNotificationScript::Undisplayed()) Take(n);
  LocalNotificationScript::Undisplayed().clear();
}

void ReminderCard::OnDestroy() {
  if (Instance.get() != this) return;
  Instance = nullptr;
  LocalNotificationScript::CardShower() = nullptr;
}

void ReminderCard::Take(const Notification& n) { _due.push_back(n); }

bool ReminderCard::MenuAtRest() {
  MainMenuController* menu = MainMenuController::Instance.get();
  if (!menu || menu->Owner()->IsDestroyed() || !menu->Owner()->ActiveInHierarchy()) return false;
  if (menu->State != MenuState::MainMenu || menu->Leaving() || BaseSceneController::LevelLoading) return false;
  // Not while the screen is dark or fading.
  UISceneManager* ui = UISceneManager::Instance.get();
  if (ui && ui->TransitionWhiteGameObject && ui->TransitionWhiteGameObject->ActiveSelf()) return false;
  return true;
}

void ReminderCard::OnUpdate() {
  GiveHintWhenInPlay();
  if (_betweenLevels) return;  // the level change holds the dark screen until the card goes
  MainMenuController* menu = MainMenuController::Instance.get();
  bool menuGone = !menu || menu->Leaving();
  if (_seenOnMenu && !_up && menuGone) {
    // Shown on this menu, then left by the level panel: seen, not brought back after the next win.
    _due.clear();
    _seenOnMenu = false;
  }
  bool rest = MenuAtRest();
  if (_up) {
    // Never over anything else: the level panel, a level on its way, a menu gone.
    if (!rest) {
      if (menuGone) Close();  // seen, and left behind with the menu
      else {
        // The level panel slid in: the card waits for the main panel again.
        _up = false;
        if (_fade) StopRoutine(_fade);
        _fade = StartRoutine(FadeTo(0, kFadeOutSeconds));
      }
    }
    return;
  }
  if (_due.empty() || !rest) {
    _menuRest = 0;
    return;
  }
  _menuRest += engine::Time::DeltaTime();
  if (_menuRest >= kMenuSettleSeconds) Present(false);
}

bool ReminderCard::ShowBetweenLevels(int level) {
  ReminderCard* self = Instance.get();
  if (!self || self->_due.empty() || self->_up) return false;
  self->_level = std::clamp(level, 1, std::max(1, BaseSceneController::LastLevelIndex()));
  self->Present(true);
  return true;
}

void ReminderCard::Present(bool betweenLevels) {
  if (!_card || _due.empty()) return;
  _betweenLevels = betweenLevels;
  _seenOnMenu = !betweenLevels;
  _pick = PickNewest(_due);
  const Notification& n = _due[static_cast<size_t>(_pick.newest)];
  _action = ActionFor(n.text);
  if (!betweenLevels) {
    int reached = std::max(1, GamePrefs::GetInt(Prefs::LastPlayedLevel));
    _level = std::min(reached, std::max(1, BaseSceneController::LastLevelIndex()));
  }
  Fill();
  auto* canvas = _canvas ? _canvas->GetComponent<engine::Canvas>() : nullptr;
  if (canvas) canvas->sortOrder = betweenLevels ? kOverFadeOrder : kOverMenuOrder;
  // On the menu it takes the place of the title's little board; between levels it sits mid-screen.
  auto* r = _card->GetComponent<engine::RectTransform>();
  if (betweenLevels) r->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, r->sizeDelta);
  else r->Place({0.5f, 1}, {0.5f, 1}, {0, -kMenuTop}, r->sizeDelta);
  _canvas->SetActive(true);
  _up = true;
  if (_fade) StopRoutine(_fade);
  _fade = StartRoutine(FadeTo(1, kFadeInSeconds));
}

void ReminderCard::Act() {
  if (!_up) return;
  ReminderAction action = _action;
  int level = _level;
  bool between = _betweenLevels;
  Close();
  if (action == ReminderAction::Hint) {
    _hintLevel = level;
    _hintWait = 0;
  }
  // Between levels the level is already on its way; from the menu the tap takes the player there.
  if (!between)
    if (MainMenuController* menu = MainMenuController::Instance.get()) menu->PlayLevel(level);
}

void ReminderCard::Dismiss() {
  if (_up) Close();
}

void ReminderCard::Close() {
  // Shown once: the reminders it stood for are done with.
  _due.clear();
  _up = false;
  _betweenLevels = false;
  _seenOnMenu = false;
  _menuRest = 0;
  if (_fade) StopRoutine(_fade);
  _fade = StartRoutine(FadeTo(0, kFadeOutSeconds));
}

void ReminderCard::GiveHintWhenInPlay() {
  if (_hintLevel <= 0) return;
  _hintWait += engine::Time::DeltaTime();
  if (_hintWait > kHintPatience) {
    _hintLevel = 0;
    return;
  }
  if (BaseSceneController::LevelLoading || BaseSceneController::CurrentLevelIndex() != _hintLevel) return;
  LevelHintLoader* loader = LevelHintLoader::Instance.get();
  if (!loader || !loader->Built()) return;
  _hintLevel = 0;
  // The hint button's own press, so the level's hint tutorial ends as it would.
  if (HintButton* button = GetEngine().FindObjectOfType<HintButton>()) button->Click();
  else HintManager::GiveHint();
}

void ReminderCard::FadeMenuTitleBoard(float cardAlpha) {
  MainMenuController* menu = MainMenuController::Instance.get();
  SceneObject* panel = menu ? menu->MainMenuPanel.get() : nullptr;
  SceneObject* board = panel ? panel->FindChild("TitleBoard") : nullptr;
  if (auto* r = board ? board->GetComponent<engine::RectTransform>() : nullptr) r->alpha = 1 - cardAlpha;
}

engine::Routine ReminderCard::FadeTo(float target, float seconds) {
  auto* r = _card ? _card->GetComponent<engine::RectTransform>() : nullptr;
  if (!r) co_return;
  const bool onMenu = !_betweenLevels;
  float from = r->alpha;
  float t = 0;
  while (t < seconds) {
    t += engine::Time::DeltaTime();
    float k = EaseOut(std::min(1.0f, t / seconds));
    r->alpha = from + (target - from) * k;
    // Coming in it rises a little into place; with reduced motion it only fades.
    r->offset = {0, target > from && !Settings::ReducedMotion() ? 24 * (1 - k) : 0};
    if (onMenu) FadeMenuTitleBoard(r->alpha);
    co_await engine::Wait::NextFrame();
  }
  r->alpha = target;
  r->offset = {0, 0};
  if (onMenu) FadeMenuTitleBoard(target);
  if (target <= 0 && _canvas && !_up) _canvas->SetActive(false);
}

// ---------------------------------------------------------------- the widgets

void ReminderCard::Build() {
  engine::Engine& e = GetEngine();
  engine::Engine::BuildScope scope(e);
  WidgetBuilder b(e, *GetScene());
  SceneObject* canvas = e.CreateObject("ReminderCanvas", GetScene());
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>()->sortOrder = kOverMenuOrder;
  _canvas = canvas;

  // The panel holds the card's layers and contents; the card itself (its slate
  // edge) takes the tap, over a soft shadow and under its navy face.
  SceneObject* card = b.Node("ReminderPanel", canvas, {0.5f, 1}, {0.5f, 1}, {0, -kMenuTop}, {kWidth, 560});
  SceneObject* shadow = b.Fill("ReminderShadow", card);
  shadow->GetComponent<engine::RectTransform>()->Stretch(0, -10, 0, 10);
  b.Image(shadow, {0, 0, 0, 0.35f}, Rounded(0.09f));
  SceneObject* edgeObject = b.Fill("ReminderCard", card);
  b.Image(edgeObject, kSlate, Rounded(0.09f), true);
  SceneObject* face = b.Fill("ReminderFace", card);
  face->GetComponent<engine::RectTransform>()->Stretch(3, 3, 3, 3);
  auto* faceLook = b.Image(face, kCard, Rounded(0.09f));
  auto* tap = edgeObject->AddComponent<engine::UIButton>();
  // The press darkens the face the player sees.
  tap->targetGraphic = faceLook;
  tap->pressedTint = {0.85f, 0.85f, 0.85f, 1};
  engine::Ref<ReminderCard> self(this);
  tap->onClick.Add([self] {
    if (self) self->Act();
  });

  // The icon: the light bulb for a reminder of hints, else the game's own first peg.
  SceneObject* icon = b.Node("ReminderIcon", card, {0, 1}, {0.5f, 0.5f}, {kPad + kHeader / 2, -kPad - kHeader / 2},
                             {kHeader, kHeader});
  b.Image(icon, kSlate.WithAlpha(0.7f), Disc());
  _bulb = b.Icon(icon, "hint", 80, kMustard, "ReminderBulb");
  SceneObject* peg = b.Box("ReminderPeg", icon, {0, 0}, {64, 64});
  b.Image(peg, kCoral, Disc());
  SceneObject* core = b.Box("Core", peg, {0, 0}, {22, 22});
  b.Image(core, kNavy.WithAlpha(0.35f), Disc());
  _peg = peg;

  const float textLeft = kPad + kHeader + 28;
  SceneObject* title = b.Node("ReminderTitle", card, {0, 1}, {0, 0.5f}, {textLeft, -kPad - kHeader / 2}, {520, 64});
  _title = b.Text(title, "", 50, kCream, engine::UIText::HAlign::Left);
  SceneObject* more = b.Node("ReminderMore", card, {0, 1}, {0, 0.5f}, {textLeft, -kPad - kHeader / 2 - 30}, {520, 44});
  _more = b.Text(more, "", kSmallText, kMutedCream, engine::UIText::HAlign::Left);

  SceneObject* close = b.Node("ReminderClose", card, {1, 1}, {1, 1}, {-16, -16}, {kTouch, kTouch});
  auto* closeLook = b.Image(close, kCream.WithAlpha(0.07f), Disc(), true);
  auto* closeButton = close->AddComponent<engine::UIButton>();
  closeButton->targetGraphic = closeLook;
  closeButton->onClick.Add([self] {
    if (self) self->Dismiss();
  });
  b.Icon(close, "close", 56, kMutedCream);

  for (int i = 0; i < kMaxLines; ++i) {
    SceneObject* line =
        b.Node("ReminderText", card, {0, 1}, {0, 1}, {kPad + 16, -kTextTop - static_cast<float>(i) * kLineStep},
               {kTextWidth, kLineStep});
    _lines.push_back(b.Text(line, "", kTextSize, kCream, engine::UIText::HAlign::Left));
  }

  SceneObject* action =
      b.Node("ReminderAction", card, {0.5f, 0}, {0.5f, 0}, {0, kPad}, {kButtonWidth, kButtonHeight});
  auto* actionLook = b.Image(action, kCoral, Rounded(0.5f), true);
  auto* actionButton = action->AddComponent<engine::UIButton>();
  actionButton->targetGraphic = actionLook;
  actionButton->onClick.Add([self] {
    if (self) self->Act();
  });
  SceneObject* label = b.Box("ReminderActionLabel", action, {0, 2}, {kButtonWidth - 48, 64});
  _actionLabel = b.Text(label, "", 48, kNavy);
  _actionButton = action;

  card->GetComponent<engine::RectTransform>()->alpha = 0;
  _card = card;
  canvas->SetActive(false);
}

void ReminderCard::Fill() {
  const Notification& n = _due[static_cast<size_t>(_pick.newest)];
  // Not the notification's title (the game's name): on the menu it would
  // stand right above the big lettered one. The card greets the player back.
  _title->text = kTitle;
  _more->text = MoreText(_pick.others);
  // With a count under it the title moves up, so the two sit round the icon's middle.
  if (auto* r = _title->GetRectTransform())
    r->anchoredPosition.y = -kPad - kHeader / 2 + (_pick.others > 0 ? 22 : 0);
  _more->Owner()->SetActive(_pick.others > 0);
  if (_bulb) _bulb->SetActive(_action == ReminderAction::Hint);
  if (_peg) _peg->SetActive(_action != ReminderAction::Hint);

  const std::string font = FontPath();
  auto width = [&font](const std::string& s) {
    int w = 0, h = 0;
    engine::TextMeasurer* m = Measurer();
    if (m && m->Measure(font, static_cast<int>(kTextSize), s, w, h)) return static_cast<float>(w);
    return static_cast<float>(s.size()) * kTextSize * 0.62f;  // about the bold font's mean advance
  };
  std::vector<std::string> lines = WrapLines(DrawnText(n.text), kTextWidth, width);
  if (lines.size() > static_cast<size_t>(kMaxLines)) {
    // Longer than the card holds: the rest joins the last line, which the layout check would flag.
    for (size_t i = kMaxLines; i < lines.size(); ++i) lines[kMaxLines - 1] += " " + lines[i];
    lines.resize(kMaxLines);
  }
  for (size_t i = 0; i < _lines.size(); ++i) {
    bool used = i < lines.size();
    _lines[i]->text = used ? lines[i] : "";
    _lines[i]->Owner()->SetActive(used);
  }
  _actionLabel->text = ActionLabel(_action, _level);
  float height = kTextTop + static_cast<float>(lines.size()) * kLineStep + kTextToButton + kButtonHeight + kPad;
  if (auto* r = _card->GetComponent<engine::RectTransform>()) r->sizeDelta = {kWidth, height};
}
