#include "ui/MainMenuController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/BaseSceneController.h"
#include "flow/GamePrefs.h"
#include "flow/Indestructible.h"
#include "ui/EditorScreen.h"
#include "ui/GameCanvas.h"
#include "ui/LevelSelectController.h"
#include "ui/UISceneManager.h"

using engine::SceneObject;

const char* MenuStateName(MenuState s) {
  switch (s) {
    case MenuState::Tucker: return "Tucker";
    case MenuState::MainMenu: return "MainMenu";
    case MenuState::LevelMenu: return "LevelMenu";
    case MenuState::OptionsMenu: return "OptionsMenu";
  }
  return "MainMenu";
}

namespace {

/// Buttons under `root` take presses only while their panel is the one shown.
void SetButtonsLive(SceneObject* root, bool live) {
  if (!root) return;
  if (auto* b = root->GetComponent<engine::UIButton>()) b->interactable = live;
  for (SceneObject* c : root->Children()) SetButtonsLive(c, live);
}

/// By name inside one scene: a second menu must not take the first one's panels.
SceneObject* FindIn(engine::Scene* scene, const std::string& name) {
  if (!scene) return nullptr;
  std::vector<SceneObject*> stack = scene->RootObjects();
  for (size_t i = 0; i < stack.size(); ++i) {
    if (stack[i]->Name() == name && !stack[i]->IsDestroyed()) return stack[i];
    for (SceneObject* c : stack[i]->Children()) stack.push_back(c);
  }
  return nullptr;
}

void Fire(SceneObject* o, const char* trigger) {
  if (auto* a = o ? o->GetComponent<engine::Animator>() : nullptr) a->SetTrigger(trigger);
}

}  // namespace

void MainMenuController::OnCreate() {
  MultiSceneController::OnCreate();
  engine::Engine& e = GetEngine();
  // A second menu never takes the place of a live one: the level buttons keep
  // reaching the registered controller.
  if (!Instance) Instance = this;
  MainMenuPanel = FindIn(GetScene(), "MainMenu_Panel");
  LevelMenuPanel = FindIn(GetScene(), "LevelMenu_Panel");
  LevelSelectPanel = FindIn(GetScene(), "LevelSelect_Panel");
  _levelTransitionWhite = LevelMenuPanel ? LevelMenuPanel->FindChild("SceneTransitionWhite") : nullptr;
  if (_levelTransitionWhite) _levelTransitionWhite->SetParent(nullptr, false);

  SceneObject* kept = e.Find("Canvas(Clone)");
  if (!kept) {
    CreateBackToMenuButton();
  } else {
    _backToMenuCanvas = kept;
    _gameCanvas = e.Find("GameCanvas(Clone)");
    if (SceneObject* fade = kept->FindChild("SceneTransitionWhite(Clone)"))
      if (auto* img = fade->GetComponent<engine::UIImage>()) img->color.a = 0;
  }
  // Back under the level panel, last, so it draws over the rest of the panel.
  if (_levelTransitionWhite && LevelMenuPanel) _levelTransitionWhite->SetParent(LevelMenuPanel.get(), false);
  State = MenuState::MainMenu;
  SetButtonsLive(MainMenuPanel.get(), true);
  SetButtonsLive(LevelMenuPanel.get(), false);
  // The in-game interface waits under the menu until a level is back.
  UISceneManager::SetInterfaceShown(false);

  // Every menu starts its own level select (the controller beside it is the newest).
  if (LevelSelectPanel) {
    // Open on the page of the level the player reached.
    int reached = std::max(1, GamePrefs::GetInt(Prefs::LastPlayedLevel));
    reached = std::min(reached, std::max(1, BaseSceneController::LastLevelIndex()));
    if (LevelSelectController::Instance) {
      LevelSelectController::Instance->StartPage = (reached - 1) / LevelSelectController::kButtonsPerPage;
      LevelSelectController::Initiate(LevelSelectPanel.get());
    }
  }
}

void MainMenuController::OnDestroy() {
  if (Instance.get() != this) return;
  // Hand the registration to a menu that lives on, if there is one.
  Instance = nullptr;
  for (auto* other : GetEngine().FindObjectsOfType<MainMenuController>(true))
    if (other != this && !other->Owner()->IsDestroyed()) Instance = other;
  if (!Instance) UISceneManager::SetInterfaceShown(true);
}

void MainMenuController::CreateBackToMenuButton() {
  engine::Engine& e = GetEngine();
  auto& t = e.GetTemplates();
  SceneObject* fadeCopy = t.Has("SceneTransitionWhite") ? e.Instantiate("SceneTransitionWhite", GetScene()) : nullptr;
  _backToMenuCanvas = t.Has("Canvas") ? e.Instantiate("Canvas", GetScene()) : nullptr;
  if (!_backToMenuCanvas) {
    engine::Log::Warning("The back-to-menu canvas template is missing");
    return;
  }
  for (SceneObject* c : std::vector<SceneObject*>(_backToMenuCanvas->Children())) e.Destroy(c);
  if (auto* canvas = _backToMenuCanvas->GetComponent<engine::Canvas>()) canvas->sortOrder = 0;
  const std::string gameCanvas = "GameCanvas";
  if (t.Has(gameCanvas)) _gameCanvas = e.Instantiate(gameCanvas, GetScene());
  if (_gameCanvas) _gameCanvas->AddComponent<Indestructible>();
  _backToMenuCanvas->AddComponent<Indestructible>();
  if (fadeCopy) {
    fadeCopy->SetParent(_backToMenuCanvas.get(), false);
    if (auto* r = fadeCopy->GetComponent<engine::RectTransform>()) {
      r->anchoredPosition = {0, 0};
      r->scale = {1, 1};
    }
  }
  _backToMenuCanvas->SetActive(false);
  if (t.Has("WaterMark")) {
    SceneObject* mark = e.Instantiate("WaterMark", GetScene(), _backToMenuCanvas.get());
    if (auto* r = mark ? mark->GetComponent<engine::RectTransform>() : nullptr) r->Stretch();
  }
}

void MainMenuController::ChangeMenuState(MenuState state) {
  switch (state) {
    case MenuState::LevelMenu:
      State = MenuState::LevelMenu;
      Fire(LevelMenuPanel.get(), "GoToLeft");
      Fire(MainMenuPanel.get(), "GoToLeft");
      SetButtonsLive(MainMenuPanel.get(), false);
      SetButtonsLive(LevelMenuPanel.get(), true);
      LevelSelectController::EnablePanelMovement();
      break;
    case MenuState::MainMenu:
      State = MenuState::MainMenu;
      Fire(LevelMenuPanel.get(), "GoToRight");
      Fire(MainMenuPanel.get(), "GoToRight");
      SetButtonsLive(MainMenuPanel.get(), true);
      SetButtonsLive(LevelMenuPanel.get(), false);
      LevelSelectController::DisablePanelMovement();
      break;
    default:
      engine::Log::Debug("DAFUQ!");
      break;
  }
}

void MainMenuController::LoadLevelWithFadeOut(int levelIndex) {
  MainMenuController* self = Instance.get();
  if (!self || self->State == MenuState::MainMenu || self->_leaving) return;
  // Only levels: never the interface scene or one past the last level.
  levelIndex = std::clamp(levelIndex, 1, std::max(1, BaseSceneController::LastLevelIndex()));
  self->_leaving = true;
  LevelSelectController::DisablePanelMovement();
  SetButtonsLive(self->LevelMenuPanel.get(), false);
  Fire(self->LevelMenuPanel.get(), "LoadLevel");
  self->StartRoutine(self->DelayedLoadScene(kLoadDelay, levelIndex));
}

engine::Routine MainMenuController::DelayedLoadScene(float seconds, int levelIndex) {
  co_await engine::Wait::Seconds(seconds);
  ShowKeptCanvases();
  if (BaseSceneController::Instance) {
    // Beside scene 0: the level is swapped in for the menu like any level.
    BaseSceneController::LoadLevel(levelIndex);
  } else {
    GetEngine().LoadScene(levelIndex + BaseSceneController::LEVEL_INDEX_OFFSET, engine::LoadSceneMode::Single);
  }
}

void MainMenuController::ShowKeptCanvases() {
  if (_backToMenuCanvas) _backToMenuCanvas->SetActive(true);
  if (_gameCanvas) _gameCanvas->SetActive(true);
  // The game canvas slides in over the level once it is there, with its number.
  if (auto* canvas = _gameCanvas ? _gameCanvas->GetComponent<GameCanvas>() : nullptr) canvas->EnterWhenLevelShown();
}

void MainMenuController::RollTheTapeButton() { PlayLevel(1); }

void MainMenuController::PlayLevel(int levelIndex) {
  if (_leaving) return;
  _leaving = true;
  SetButtonsLive(MainMenuPanel.get(), false);
  // As a picked level does: the kept canvases come with the level.
  ShowKeptCanvases();
  BaseSceneController::LoadLevel(std::clamp(levelIndex, 1, std::max(1, BaseSceneController::LastLevelIndex())));
}

void MainMenuController::CreateButton() {
  if (_leaving) return;
  _leaving = true;
  GetEngine().LoadScene(EditorScreen::kSceneName, engine::LoadSceneMode::Additive);
}

void MainMenuController::DailyButton() {
  if (_leaving) return;
  _leaving = true;
  GetEngine().LoadScene(kDailySceneName, engine::LoadSceneMode::Additive);
}

void MainMenuController::QuitButton() { GetEngine().RequestQuit(); }

void MainMenuController::DisableAllPanels() {
  if (MainMenuPanel) MainMenuPanel->SetActive(false);
  if (LevelMenuPanel) LevelMenuPanel->SetActive(false);
}
