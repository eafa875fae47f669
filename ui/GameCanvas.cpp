#include "ui/GameCanvas.h"

#include "audio/SoundFxController.h"
#include "board/Pointer.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "flow/WinSequence.h"
#include "ui/MainMenuController.h"
#include "ui/UISceneManager.h"

namespace {

using B = BaseSceneController;

engine::UIImage* ImageOf(engine::SceneObject* o) { return o ? o->GetComponent<engine::UIImage>() : nullptr; }

/// The back button's fade has covered the screen: the same way to the main menu
/// as the in-game menu's. When the menu cannot come (a level change got there
/// first), the fade clears and the canvas comes back, so the screen never stays dark.
void BackToMenu(engine::Ref<engine::SceneObject> fade) {
  engine::UIImage* image = ImageOf(fade.get());
  // The fade took the touches while it ran; the menu's kept canvas must not keep them.
  if (image) image->raycastTarget = false;
  // Already on its way (the in-game menu's button was quicker): a second menu is not wanted.
  if (MainMenuController::Instance) return;
  UISceneManager* ui = UISceneManager::Instance.get();
  if (ui && ui->MainMenuButton()) return;
  if (image) image->color.a = 0;
  if (GameCanvas* canvas = GameCanvas::Instance.get()) canvas->UIEnter();
}

}  // namespace

std::string GameCanvas::LevelText() {
  int level = B::CurrentLevelIndex();
  return level >= 1 ? "LEVEL " + std::to_string(level) : "LEVEL";
}

void GameCanvas::OnCreate() {
  Instance = this;
  engine::SceneObject* panel = Owner()->ChildCount() ? Owner()->Children().front() : nullptr;
  _panel = panel;
  if (panel) {
    if (auto* o = panel->FindChild("BackButton")) _backButton = o->GetComponent<engine::UIButton>();
    // The template has neither now (the interface's bars do both); a canvas made with them still works.
    if (auto* o = panel->FindChild("HintButton")) _hintButton = o->GetComponent<engine::UIButton>();
    if (auto* o = panel->FindChild("LevelText")) _levelText = o->GetComponent<engine::UIText>();
  }
  _levelTransitionWhite = GetEngine().Find(kFadeImageName);
  _animator = GetComponent<engine::Animator>();
  RefreshLevelText();
  engine::Ref<GameCanvas> self(this);
  if (_backButton) _backButton->onClick.Add([self] {
      if (self) self->BackButton();
    });
  if (_hintButton) _hintButton->onClick.Add([self] {
      if (self) self->ResetLevel();
    });
  // Once slid out, the panel goes: nothing of it is left to touch.
  if (engine::Animator* a = _animator.get())
    a->ClipEvent.Add([self](const std::string& name) {
      if (self && name == "Hidden" && self->_panel) self->_panel->SetActive(false);
    });
  if (panel) panel->SetActive(false);
}

void GameCanvas::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void GameCanvas::OnUpdate() {
  if (_enterPending && B::CurrentLevelIndex() >= 1) {
    _enterPending = false;
    UIEnter();
  }
}

bool GameCanvas::Shown() const {
  return Owner()->ActiveInHierarchy() && _panel && _panel->ActiveSelf() && !_leaving;
}

void GameCanvas::RefreshLevelText() {
  if (_levelText) _levelText->text = LevelText();
}

void GameCanvas::UIEnter() {
  _leaving = false;
  if (_panel) _panel->SetActive(true);
  if (engine::Animator* a = _animator.get()) a->SetTrigger("MenuEnter");
  RefreshLevelText();
}

void GameCanvas::UIExit() {
  if (engine::Animator* a = _animator.get()) a->SetTrigger("MenuExit");
}

void GameCanvas::ResetLevel() {
  Pointer* p = Pointer::Instance.get();
  if (!p) return;
  SoundFxController::ResetSfx();
  p->DetachAll();
}

void GameCanvas::BackButton() {
  // One way out at a time, and none while a level change already covers the screen.
  UISceneManager* ui = UISceneManager::Instance.get();
  if (_leaving || B::LevelLoading || (ui && ui->IsLevelLoading())) return;
  _leaving = true;
  SoundFxController::MenuExitSfx();
  UIExit();
  engine::Ref<engine::SceneObject> fade = _levelTransitionWhite;
  // Nothing under the darkening screen takes a touch (a tap would finish a won level).
  if (engine::UIImage* image = ImageOf(fade.get())) image->raycastTarget = true;
  // On the win sequence's manager, which outlives this canvas's scenes.
  engine::Component* host = WinSequence::Instance.get();
  if (!host) host = this;
  host->StartRoutine(FadeToOpaque(fade, [fade] { BackToMenu(fade); }));
}

engine::Routine GameCanvas::FadeToOpaque(engine::Ref<engine::SceneObject> faded, std::function<void()> then) {
  engine::UIImage* image = ImageOf(faded.get());
  engine::Color start = image ? image->color : engine::Color{0, 0, 0, 0};
  engine::Color target = start.WithAlpha(1);
  float timer = kFadeSeconds;
  while (timer > 0) {
    if ((image = ImageOf(faded.get()))) image->color = engine::Lerp(start, target, 1 - timer / kFadeSeconds);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  if ((image = ImageOf(faded.get()))) image->color = target;
  if (then) then();
  co_await engine::Wait::NextFrame();
}
