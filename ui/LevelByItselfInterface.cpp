/*
 * Builds a canvas with the level text and the hint and restart buttons, then drives it frame by
 * frame. Build makes the widgets and stores them in the component; OnStart wires the restart
 * button. OnUpdate compares the win state and the held finger with what it last showed and fires
 * animator triggers only on a change.
 */
#include "ui/LevelByItselfInterface.h"

#include <algorithm>

#include "audio/SoundFxController.h"
#include "board/Pointer.h"
#include "engine/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "hints/HintButton.h"
#include "hints/HintManager.h"
#include "ui/InterfaceLayout.h"
#include "ui/InterfaceStyle.h"
#include "ui/UISceneManager.h"
#include "ui/WidgetBuilder.h"

namespace {

template <class T>
T* Get(const engine::Ref<engine::SceneObject>& o) {
  return o ? o->GetComponent<T>() : nullptr;
}

// Does nothing when the object is gone or has no animator, so callers needn't check.
void Trigger(const engine::Ref<engine::SceneObject>& o, const char* trigger) {
  if (auto* a = Get<engine::Animator>(o)) a->SetTrigger(trigger);
}

bool LevelWon() {
  Pointer* p = Pointer::Instance.get();
  return p && p->GameWon;
}

}  // namespace

LevelByItselfInterface* LevelByItselfInterface::Build(engine::Engine& e, engine::Scene& scene) {
  using namespace InterfaceStyle;
  engine::Engine::BuildScope scope(e);
  WidgetBuilder b(e, scene);
  engine::SceneObject* root = e.CreateObject("Canvas", &scene);
  root->AddComponent<engine::Canvas>()->sortOrder = kInterfaceOrder;
  root->AddComponent<engine::RectTransform>();
  InterfaceParts::TopBar top = InterfaceParts::BuildTopBar(b, root);
  engine::SceneObject* bottom = InterfaceParts::BuildBottomShade(b, root);
  b.Animate(bottom, "bottom_bar");
  InterfaceParts::HintAndRestart buttons = InterfaceParts::BuildHintAndRestart(b, root);
  // The leading :: picks the component class, since inside this class the plain name means the
  // HintButton field.
  buttons.hintArea->AddComponent<::HintButton>();
  if (auto* count = buttons.hintCount->GetComponent<engine::UIText>())
    count->text = UISceneManager::HintCountText(HintManager::HintCount());

  auto* ui = root->AddComponent<LevelByItselfInterface>();
  ui->Caption = top.caption;
  ui->LevelText = top.levelText;
  ui->BottomShade = bottom;
  ui->HintButton = buttons.hint;
  ui->HintArea = buttons.hintArea;
  ui->RestartButton = buttons.restart;
  ui->RestartArea = buttons.restartArea;
  return ui;
}

void LevelByItselfInterface::SetLevelText(const std::string& caption, const std::string& text) {
  if (Caption) {
    Caption->SetActive(!caption.empty());
    if (auto* t = Caption->GetComponent<engine::UIText>()) t->text = caption;
  }
  if (auto* t = Get<engine::UIText>(LevelText)) {
    t->text = text;
    // A long title gets smaller print so that it stays inside the bar (about
    // 0.62 of the size per character in the interface's bold font).
    constexpr float kRoom = 900;
    // Counting at least one character keeps the division below from dividing by zero. 20
    // characters give 900 / 12.4 = 72.6, so the full 72 stays; 30 give 900 / 18.6, about 48.
    float perChar = 0.62f * static_cast<float>(std::max<size_t>(text.size(), 1));
    t->fontSize = std::min(InterfaceStyle::kLevelText, kRoom / perChar);
  }
  if (auto* r = Get<engine::RectTransform>(LevelText)) r->sizeDelta = {900, 100};
}

void LevelByItselfInterface::OnStart() {
  // The click handler holds a Ref, tested at each click, so a press after this component is gone
  // does nothing.
  engine::Ref<LevelByItselfInterface> self(this);
  if (auto* b = Get<engine::UIButton>(RestartArea)) b->onClick.Add([self] {
      if (self) self->Restart();
    });
}

void LevelByItselfInterface::Restart() {
  // A press after the win is ignored before the sound reset and DetachAll can touch the finished
  // board.
  if (LevelWon()) return;
  SoundFxController::ResetSfx();
  if (Pointer* p = Pointer::Instance.get()) p->DetachAll();
  StartRoutine(NudgeHintButton());
}

engine::Routine LevelByItselfInterface::NudgeHintButton() {
  co_await engine::Wait::Seconds(1);
  Trigger(HintButton, "ClickMe");
}

void LevelByItselfInterface::SetTouchAreas(bool on) {
  for (auto* area : {HintArea.get(), RestartArea.get()})
    if (auto* look = area ? area->GetComponent<engine::UIImage>() : nullptr) look->raycastTarget = on;
}

void LevelByItselfInterface::SetFaded(bool faded) {
  // The trigger toggles, so firing it twice for one state would show the opposite look.
  if (faded == _faded) return;
  _faded = faded;
  // The animators' transparency layers toggle on the one trigger.
  Trigger(HintButton, "Transparent");
  Trigger(RestartButton, "Transparent");
  Trigger(BottomShade, "Transparent");
}

void LevelByItselfInterface::OnUpdate() {
  bool out = LevelWon();
  // A finger on the board (not on a button): the buttons step back while it is held.
  _finger.Follow(!out);
  // Comes before the early return below, as the fade has to follow the finger in frames where the
  // win state is unchanged.
  SetFaded(_finger.Held() && _finger.HeldSeconds() >= kFadeAfterSeconds);

  // Out at the win, back in with the next level (as the game's bars do).
  if (out == _buttonsOut) return;
  // Noted so that "Go", which serves both directions, fires once per change and not every frame.
  _buttonsOut = out;
  Trigger(HintButton, "Go");
  Trigger(RestartButton, "Go");
  Trigger(BottomShade, out ? "GameFinish" : "Reset");
  for (auto* area : {HintArea.get(), RestartArea.get()})
    if (area) area->SetActive(!out);
}
