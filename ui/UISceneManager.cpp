#include "ui/UISceneManager.h"

#include <algorithm>

#include "audio/SoundFxController.h"
#include "board/Pointer.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "flow/GamePrefs.h"
#include "flow/ModalPanels.h"
#include "hints/HintButton.h"
#include "hints/HintManager.h"
#include "services/PlatformServiceManager.h"
#include "ui/GameCanvas.h"
#include "ui/LeaderboardScreen.h"
#include "ui/OfferPanel.h"
#include "ui/SettingsPanel.h"

namespace {

using B = BaseSceneController;

// An empty reference and an object without the component both give null, so callers need a single
// test and a scene may leave parts out.
template <class T>
T* Get(const engine::Ref<engine::SceneObject>& o) {
  return o ? o->GetComponent<T>() : nullptr;
}

// A missing object or button is skipped silently, and the handler is dropped.
void OnClick(const engine::Ref<engine::SceneObject>& o, std::function<void()> f) {
  if (auto* b = Get<engine::UIButton>(o)) b->onClick.Add(std::move(f));
}

void RestartSound() { SoundFxController::ResetSfx(); }

}  // namespace

// ---------------------------------------------------------------- creation

void UISceneManager::OnCreate() {
  MultiSceneController::OnCreate();
  Instance = this;

  _bottomUIPanelAnimator = Get<engine::Animator>(BottomUIPanelGameObject);
  _menu.BindBars(Get<engine::Animator>(TopUIPanelGameObject), _bottomUIPanelAnimator);
  _arrows.BindText(Get<engine::UIText>(UISceneIndexGameObject));

  OnClick(LogicalHomeButtonGameObject, [this] { UIButtonClicked(false); });
  OnClick(LogicalHomeButtonForCloseGameObject, [this] { UIButtonClicked(false); });
  OnClick(LogicalRestartButtonGameObject, [this] { RestartButton(); });
  OnClick(RightArrowGameObject, [this] { RightArrow(); });
  OnClick(LeftArrowGameObject, [this] { LeftArrow(); });
  OnClick(MainMenuGameObject, [this] { MainMenuItem(); });
  _menu.WireButtons();

  if (!B::Instance) {
    // The interface scene runs by itself: its own camera would draw over nothing.
    if (SceneCamera) SceneCamera->Owner()->SetActive(false);
    return;
  }
  _arrows.Choose(GamePrefs::GetInt(Prefs::LastPlayedLevel));
  if (B::IsFirstOpening) {
    if (_bottomUIPanelAnimator) _bottomUIPanelAnimator->SetTrigger("InstantFinish");
    GoHintRestartButton();
  }
}

void UISceneManager::OnStart() {
  // The hint button's own component takes its clicks (it may start after this
  // one, so look for the component, not for handlers); without one the press
  // still spends a hint.
  if (auto* b = Get<engine::UIButton>(LogicalHintButtonGameObject); b && !Get<HintButton>(LogicalHintButtonGameObject))
    b->onClick.Add([] { HintManager::GiveHint(); });
  _menu.ShowMuteMark(B::SoundMute);
  SetLevelText(B::CurrentLevelIndex());
}

// ---------------------------------------------------------------- the frame

bool UISceneManager::IsHeld() const {
  // Having no Pointer counts as not having won.
  Pointer* p = Pointer::Instance.get();
  return (p && p->GameWon) || B::IsFirstOpening || _noAdsOpen || _noHintsOpen || _asyncOpen ||
         B::IsHintTutorialActive || _waitingForHintDance;
}

void UISceneManager::OnUpdate() {
  if (!Pointer::Instance || B::LevelLoading) return;
  bool held = IsHeld();
  if (held) {
    _heldLastFrame = true;
    if (_waitingForHintDance) SetTouchAreasTakeTouches(false);
    if (B::CurrentLevelIndex() == 1) SetTouchAreasTakeTouches(false);
    if (_noAdsOpen) {
      if (engine::Input::GetKeyDown("Escape")) {
        NoAdsCanvasController::CloseNoAds();
        ModalPanels::CloseNoAds();
      }
      SetTouchAreasTakeTouches(false);
    }
    if (_noHintsOpen) {
      if (engine::Input::GetKeyDown("Escape")) {
        NoHintsCanvasController::CloseNoHints();
        ModalPanels::CloseNoHints();
      }
      SetTouchAreasTakeTouches(false);
    }
    if (B::IsHintTutorialActive) SetHomeRestartTouchAreas(false);
    _transparency.Forget();
    // The held frames decide home, restart and hint; the rest wake now.
    WakeRestedByFinger();
    _finger.Forget();
    return;
  }
  if (_heldLastFrame) {
    // What the held frames switched off comes back once nothing holds the
    // interface, so no button stays dead after a restart or a closed panel.
    _heldLastFrame = false;
    SetTouchAreasTakeTouches(true);
  }
  // Before the transparency's wait: a drag reaching Restart or Hint in its
  // first moments must find them resting already.
  _finger.Follow(!_menu.IsOpen());
  if (_transparency.IsChanging()) return;
  if (_menu.IsOpen()) {
    // Escape closes the topmost screen first: the leaderboard or the settings over the menu.
    if (engine::Input::GetKeyDown("Escape")) {
      if (LeaderboardScreen::IsOpen()) LeaderboardScreen::Close();
      else if (SettingsPanel::IsOpen()) SettingsPanel::Close();
      else UIButtonClicked(false);
    }
    return;
  }
  _transparency.FollowTouch();
}

// ---------------------------------------------------------------- touch areas

// Looked up each time: the areas are scene references that may be rewired.
void UISceneManager::SetHomeRestartTouchAreas(bool on) {
  // Either reference may be empty or lack an image; that one is skipped and the other is still
  // set.
  for (auto* area : {LogicalHomeButtonGameObject.get(), LogicalRestartButtonGameObject.get()})
    if (auto* img = area ? area->GetComponent<engine::UIImage>() : nullptr) img->raycastTarget = on;
}

void UISceneManager::RestUnderFinger(bool rest) {
  SetTouchAreasTakeTouches(!rest);
  WakeRestedByFinger();
  if (!rest) return;
  // The level arrows and the game canvas's back button sit at the top of the
  // board: a drag round a high peg reaches them too. Only those taking touches
  // now are rested, so waking them changes nothing else.
  engine::SceneObject* back = GameCanvas::Instance && GameCanvas::Instance->Panel()
                                  ? GameCanvas::Instance->Panel()->FindChild("BackButton")
                                  : nullptr;
  for (engine::SceneObject* o : {LeftArrowGameObject.get(), RightArrowGameObject.get(), back}) {
    auto* img = o && o->ActiveInHierarchy() ? o->GetComponent<engine::UIImage>() : nullptr;
    if (!img || !img->raycastTarget) continue;
    img->raycastTarget = false;
    _restedByFinger.push_back(img);
  }
}

void UISceneManager::WakeRestedByFinger() {
  for (auto& img : _restedByFinger)
    if (img) img->raycastTarget = true;
  _restedByFinger.clear();
}

void UISceneManager::SetTouchAreasTakeTouches(bool on) {
  SetHomeRestartTouchAreas(on);
  if (auto* img = Get<engine::UIImage>(LogicalHintButtonGameObject)) img->raycastTarget = on;
}

// ---------------------------------------------------------------- the menu

void UISceneManager::OnScreenDark(bool pickedLevel) {
  // A choice still pending would load a level of its own after this change.
  _arrows.DropChoice();
  // The fade closes the menu even if it was just opened.
  _menu.CloseNow(pickedLevel);
}

// ---------------------------------------------------------------- level arrows

void UISceneManager::RightArrow() {
  if (_fade.IsLoading() || _fade.IsChanging()) return;
  _arrows.Press(+1);
}

void UISceneManager::LeftArrow() {
  if (_fade.IsLoading() || _fade.IsChanging()) return;
  _arrows.Press(-1);
}

void UISceneManager::ArrowChoiceMade() {
  ReportPress("UI_Interaction_ArrowClick", "Arrow_Click", -1);
  _fade.ToLevel(engine::Routine(), true);
}

void UISceneManager::SetLevelText(int levelIndex) {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  ui->_fade.LevelArrived();
  ui->_arrows.ShowLevel(levelIndex);
}

// ---------------------------------------------------------------- other buttons

void UISceneManager::RestartButton() {
  RestartSound();
  if (Pointer* p = Pointer::Instance.get()) p->DetachAll();
  if (HintManager::HintCount() >= 1) {
    // Holds the interface through IsHeld for two seconds, with the hint button's animation
    // triggered after one. The second routine must run, or the hold would stay.
    _waitingForHintDance = true;
    StartRoutine(DelayedAction(1, [this] { Trigger(HintButtonGameObject, "ClickMe"); }));
    StartRoutine(DelayedAction(2, [this] { _waitingForHintDance = false; }));
  }
  ReportPress("UI_Interaction_Restart", "Restart_Button", 1);
}

engine::Routine UISceneManager::DelayedAction(float duration, std::function<void()> callback) {
  co_await engine::Wait::Seconds(duration);
  if (callback) callback();
}

// Both canvases are switched because SetHintSpotlight may have moved the hint button to the
// spotlight one.
void UISceneManager::SetInterfaceShown(bool shown) {
  if (Instance && Instance->InterfaceCanvasGameObject) Instance->InterfaceCanvasGameObject->SetActive(shown);
  if (Instance && Instance->HintSpotlightCanvasGameObject) Instance->HintSpotlightCanvasGameObject->SetActive(shown);
}

bool UISceneManager::MainMenuButton() {
  if (B::LevelLoading || !B::Instance) return false;
  if (_menu.IsOpen()) _menu.Toggle(true);
  // Swapped in like a level: the level it replaces is unloaded.
  GetEngine().LoadScene(kMainMenuSceneName, engine::LoadSceneMode::Additive);
  return true;
}

void UISceneManager::MainMenuItem() {
  if (B::LevelLoading || !B::Instance || _fade.IsGoingToMainMenu()) return;
  // The main menu wins over an arrow choice still waiting to load.
  _arrows.DropChoice();
  _fade.ToMainMenu();
}

// ---------------------------------------------------------------- hint count

std::string UISceneManager::HintCountText(int count) {
  // Counts from kUnlimitedHints upwards show a symbol instead of digits.
  return count >= HintManager::kUnlimitedHints ? "\xE2\x88\x9E" : std::to_string(count);
}

void UISceneManager::SetHintCount(int count) {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  if (auto* t = Get<engine::UIText>(ui->HintCountTextGameObject)) t->text = HintCountText(count);
}

// The text is set before the first trigger, so the right number is in place when the animator
// reacts. The same trigger fires again two seconds later.
engine::Routine UISceneManager::DisplayHintCountAfterDelay() {
  SetHintCount(HintManager::HintCount());
  co_await engine::Wait::Seconds(1);
  Trigger(HintButtonGameObject, "ShowHintCount");
  co_await engine::Wait::Seconds(2);
  Trigger(HintButtonGameObject, "ShowHintCount");
}

// ---------------------------------------------------------------- static operations

void UISceneManager::Trigger(const engine::Ref<engine::SceneObject>& o, const std::string& trigger) const {
  if (auto* a = Get<engine::Animator>(o)) a->SetTrigger(trigger);
}

void UISceneManager::GoHintRestartButton() {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  ui->Trigger(ui->HintButtonGameObject, "Go");
  ui->Trigger(ui->RestartButtonGameObject, "Go");
}

void UISceneManager::GameFinished() {
  UISceneManager* ui = Instance.get();
  if (ui && ui->_bottomUIPanelAnimator) ui->_bottomUIPanelAnimator->SetTrigger("GameFinish");
}

// Besides resetting the bottom panel, this turns the touch areas on at once instead of waiting for
// OnUpdate.
void UISceneManager::ResetGameFinished() {
  UISceneManager* ui = Instance.get();
  if (!ui) return;
  if (ui->_bottomUIPanelAnimator) ui->_bottomUIPanelAnimator->SetTrigger("Reset");
  ui->SetTouchAreasTakeTouches(true);
}

// Moves the hint button and the tutorial hand to the spotlight canvas, or back to the interface
// canvas. Does nothing if the spotlight canvas or the target is missing, and leaves alone an
// object that is already there.
void UISceneManager::SetHintSpotlight(bool on) {
  engine::SceneObject* to = (on ? HintSpotlightCanvasGameObject : InterfaceCanvasGameObject).get();
  if (!to || !HintSpotlightCanvasGameObject) return;
  // Both canvases cover the screen, so the buttons keep their places.
  for (engine::SceneObject* o : {HintButtonGameObject.get(), HintTutorialHand.get()})
    if (o && o->Parent() != to) o->SetParent(to, false);
}

void UISceneManager::ActivateHintTutorialHand() {
  UISceneManager* ui = Instance.get();
  if (!ui || !ui->HintTutorialHand) return;
  ui->SetHintSpotlight(true);
  ui->HintTutorialHand->SetActive(true);
  if (auto* a = Get<engine::Animator>(ui->HintTutorialHand)) a->Restart();
}

void UISceneManager::DisableHintTutorialHand() {
  UISceneManager* ui = Instance.get();
  if (!ui || !ui->HintTutorialHand) return;
  ui->Trigger(ui->HintTutorialHand, "Exit");
  engine::Ref<engine::SceneObject> hand = ui->HintTutorialHand;
  engine::Ref<UISceneManager> self(ui);
  // The hand stays active for 0.3 seconds after its Exit trigger, then goes off and the hint
  // button returns to its usual canvas. The references are tested because either object may be
  // gone by then.
  ui->StartRoutine(ui->DelayedAction(0.3f, [hand, self] {
    if (hand) hand->SetActive(false);
    if (self) self->SetHintSpotlight(false);
  }));
}

// ---------------------------------------------------------------- reports

void UISceneManager::ReportPress(const std::string& event, const std::string& action, long long value) {
  // Sends two reports. On level 7 the event carries the number 7 under \"Level\", while the
  // analytics report carries the label \"Level_7\" and is the one that receives value.
  int n = B::CurrentLevelIndex();
  PlatformServiceManager::ReportEvent(event, {{"Level", n}});
  PlatformServiceManager::ReportAnalyticsEvent("UI_Interarction", action, "Level_" + std::to_string(n), value);
}

void UISceneManager::UIButtonsChangeTransparency() {
  if (Instance) Instance->_transparency.Change();
}

void UISceneManager::StartLevelTransition(engine::Routine routine, bool pickedLevel) {
  if (UISceneManager* ui = Instance.get()) ui->_fade.ToLevel(std::move(routine), pickedLevel);
}
