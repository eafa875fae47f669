/*
 * Builds a hidden card once, then fills, shows and hides it. OnCreate makes the widgets, and
 * OnStart shows the not-saving notice if there is one to take. Show spreads the text over two
 * labels and starts a timer, which ends in the same Hide as a tap. The static queries go through
 * Instance and answer false or empty when there is no card.
 */
#include "ui/NoticeCard.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/GamePrefs.h"
#include "ui/InterfaceStyle.h"
#include "ui/WidgetBuilder.h"

namespace {
using engine::Color;
using engine::RectTransform;
using engine::SceneObject;

const Color kCard{0.149f, 0.169f, 0.282f, 0.97f};
// The accent stripe: the coral the interface marks what matters with.
const Color kAccent = InterfaceStyle::kCoral;
const Color kMuted{0.86f, 0.84f, 0.80f, 1};
}  // namespace

bool NoticeCard::IsShowing() { return Instance && Instance->_card && Instance->_card->ActiveSelf(); }

// Joins the labels with the space that Show dropped at the break, so a broken text reads as one
// again.
std::string NoticeCard::Text() {
  if (!Instance || !Instance->_text) return "";
  std::string second = Instance->_text2 ? Instance->_text2->text : "";
  return Instance->_text->text + (second.empty() ? "" : " " + second);
}

std::string NoticeCard::Title() { return Instance && Instance->_title ? Instance->_title->text : ""; }

void NoticeCard::OnCreate() {
  Instance = this;
  engine::Engine& e = GetEngine();
  engine::Engine::BuildScope scope(e);
  WidgetBuilder b(e, *GetScene());
  SceneObject* canvas = e.CreateObject("NoticeCanvas", GetScene());
  canvas->AddComponent<RectTransform>();
  // Over the modal panels, which sort at 50.
  canvas->AddComponent<engine::Canvas>()->sortOrder = 55;
  // Under the top bar, across most of the width.
  SceneObject* card = b.Node("NoticeCard", canvas, {0.5f, 1}, {0.5f, 1}, {0, -330}, {960, 250});
  b.Shape(card, engine::ShapeKind::RoundedRectangle, kCard, 0.22f);
  card->AddComponent<engine::UIButton>()->onClick.Add([] {
    if (Instance) Instance->Hide();
  });
  SceneObject* stripe = b.Node("Accent", card, {0, 0.5f}, {0, 0.5f}, {22, 0}, {14, 170});
  b.Shape(stripe, engine::ShapeKind::RoundedRectangle, kAccent, 0.5f);
  auto text = [&](const std::string& name, float y, float h, float size, Color c) {
    return b.Label(name, card, {24, y}, {860, h}, "", size, c, engine::UIText::HAlign::Left);
  };
  _title = text("NoticeTitle", 68, 60, 46, InterfaceStyle::kCream);
  _text = text("NoticeText", -6, 50, 32, kMuted);
  _text2 = text("NoticeText2", -58, 50, 32, kMuted);
  card->SetActive(false);
  _card = card;
}

void NoticeCard::OnStart() {
  // A run that will not save says so once, before anything else.
  std::string notice = GamePrefs::TakeNotSavingNotice();
  if (!notice.empty()) Show(kNotSavingTitle, notice);
}

void NoticeCard::OnDestroy() {
  // A newer card may have taken Instance, and clearing it then would cut that one off.
  if (Instance.get() == this) Instance = nullptr;
}

void NoticeCard::Show(const std::string& title, const std::string& text) {
  // _card is set after the three labels, so this test covers them too.
  if (!_card) return;
  _title->text = title;
  // Two lines, broken at the space nearest the middle.
  std::string t = text;
  // Up to 44 bytes stay on one line. Beyond that the spaces compete by distance from the middle:
  // in 50 bytes with spaces at 20 and 28, the distances from 25 are 5 and 3, so the cut is 28 and
  // the lines get 28 and 21 bytes. On a tie the earlier space wins; a text without spaces stays
  // whole on the first label.
  size_t cut = std::string::npos;
  if (t.size() > 44)
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i] == ' ' && (cut == std::string::npos || (i > t.size() / 2 ? i - t.size() / 2 : t.size() / 2 - i) <
                                                          (cut > t.size() / 2 ? cut - t.size() / 2 : t.size() / 2 - cut)))
        cut = i;
  _text->text = cut == std::string::npos ? t : t.substr(0, cut);
  _text2->text = cut == std::string::npos ? "" : t.substr(cut + 1);
  _card->SetActive(true);
  // A tap hides the card but leaves its timer running, which would otherwise take the next text
  // away too early.
  if (_hide) StopRoutine(_hide);
  _hide = StartRoutine(HideLater());
}

void NoticeCard::Hide() {
  if (_card) _card->SetActive(false);
}

engine::Routine NoticeCard::HideLater() {
  co_await engine::Wait::Seconds(kShowSeconds);
  Hide();
}
