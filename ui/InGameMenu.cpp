/*
 * Runs the in-game menu on the widgets UISceneManager holds. The catcher and CloseNow both end in
 * Toggle, which refuses while a change is settling or a level is loading, and otherwise switches
 * bars, catcher, row touches, home areas and camera together. WireButtons has to run after the
 * widgets exist, because a missing one is skipped and stays unwired.
 */
#include "ui/InGameMenu.h"

#include "audio/SoundFxController.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "flow/ModalPanels.h"
#include "services/PlatformServiceManager.h"
#include "ui/UISceneManager.h"

using B = BaseSceneController;

namespace {
// The mute button's mark: the first child's first child, or null.
engine::SceneObject* MuteMark(engine::SceneObject* o) {
  // Follows the layout's nesting: button, then icon as its first child, then mark as the icon's
  // first child. If a level is missing the result is null and the callers leave the mark alone.
  if (!o || o->ChildCount() == 0) return nullptr;
  engine::SceneObject* c = o->Children().front();
  return c->ChildCount() ? c->Children().front() : nullptr;
}

void OnClick(const engine::Ref<engine::SceneObject>& o, std::function<void()> f) {
  if (auto* b = o ? o->GetComponent<engine::UIButton>() : nullptr) b->onClick.Add(std::move(f));
}
}  // namespace

void InGameMenu::BindBars(engine::Animator* top, engine::Animator* bottom) {
  _topBar = top;
  _bottomBar = bottom;
}

void InGameMenu::WireButtons() {
  OnClick(_ui.SoundButtonGameObject, [this] { MuteButton(); });
  OnClick(_ui.NoAdsGameObject, [] { ModalPanels::OpenNoAds(); });
  OnClick(_ui.LeaderboardGameObject, [this] { LeaderboardButton(); });
  OnClick(_ui.EmptyPanel, [this] { CatcherClick(); });
  SetRowTouchable(false);
}

void InGameMenu::Toggle(bool silent) {
  if (_changing || B::LevelLoading) return;
  _changing = true;
  _ui.StartRoutine(ChangeDelay());
  UISceneManager::ReportPress("UI_Interaction_Home", "Home_Button", -1);
  bool opening = !_open;
  if (_topBar) _topBar->SetBool("EnterBool", opening);
  if (_bottomBar) _bottomBar->SetTrigger(opening ? "Enter" : "Exit");
  if (_ui.EmptyPanel) _ui.EmptyPanel->SetActive(opening);
  SetRowTouchable(opening);
  if (!silent) SoundFxController::MenuExitSfx();
  if (_ui.LogicalHomeButtonForCloseGameObject) _ui.LogicalHomeButtonForCloseGameObject->SetActive(opening);
  if (_ui.LogicalHomeButtonGameObject) _ui.LogicalHomeButtonGameObject->SetActive(!opening);
  // _open still holds the old state here, so opening passes false and closing passes true;
  // flipping _open any earlier would reverse the zoom.
  B::AdjustCamera(_open);
  _open = !_open;
}

void InGameMenu::CloseNow(bool silent) {
  if (!_open) return;
  // Lifts the settling lock so Toggle accepts a close within 0.3 seconds of the opening. A level
  // load still makes it refuse.
  _changing = false;
  Toggle(silent);
}

engine::Routine InGameMenu::ChangeDelay() {
  co_await engine::Wait::Seconds(kMenuChangeSeconds);
  _changing = false;
}

void InGameMenu::SetRowTouchable(bool on) {
  if (!_ui.MenuRowGameObject) return;
  // Only images on the same object as a button are switched; icons and labels inside the buttons
  // keep their own setting.
  for (auto* g : _ui.MenuRowGameObject->GetComponentsInChildren<engine::UIImage>(true))
    if (g->GetComponent<engine::UIButton>()) g->raycastTarget = on;
}

void InGameMenu::CatcherClick() {
  if (_open) Toggle(false);
}

void InGameMenu::NoAdButton() { ModalPanels::OpenNoAds(); }

void InGameMenu::LeaderboardButton() {
  UISceneManager::ReportPress("UI_Interaction_Leaderboard", "Leaderboard_Button", -1);
  // Signs in first when needed; the local services then open the game's own screen.
  PlatformServiceManager::ShowLeaderBoard();
}

void InGameMenu::MuteButton() {
  if (engine::SceneObject* mark = MuteMark(_ui.SoundButtonGameObject.get())) mark->SetActive(!mark->ActiveSelf());
  MusicMute::MuteUnmuteSound();
}

void InGameMenu::ShowMuteMark(bool on) {
  if (engine::SceneObject* mark = MuteMark(_ui.SoundButtonGameObject.get())) mark->SetActive(on);
}
