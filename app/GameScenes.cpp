/*
 * Registers the scenes of the game as builder functions and loads the level files they are made
 * from. Registration stores lambdas; the objects of a scene are created when its builder is run
 * with an engine and a scene. The builders create objects, add components and then hand pointers
 * to the controllers that need them. The order of registration matters, because scenes are also
 * known by number: base, interface and support come first, so the levels start at 3.
 */
#include "app/GameScenes.h"

#include <filesystem>

#include "app/DailyLevel.h"
#include "app/EditorCheck.h"
#include "app/GameHooks.h"
#include "app/Paths.h"
#include "audio/GameSounds.h"
#include "board/InputHandler.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/Renderers.h"
#include "engine/TextRenderer.h"
#include "engine/ui/EventSystem.h"
#include "flow/SettingsKeeper.h"
#include "ui/SettingsPanel.h"
#include "flow/BackgroundScaler.h"
#include "flow/BaseSceneController.h"
#include "flow/BoardTemplates.h"
#include "flow/CameraScaler.h"
#include "flow/IntroCamera.h"
#include "flow/IntroTitle.h"
#include "flow/LevelBuilder.h"
#include "levels/LevelFile.h"
#include "flow/LevelTransitionSceneController.h"
#include "flow/MainCamera.h"
#include "flow/MultiSceneController.h"
#include "flow/PrefabManager.h"
#include "flow/VignetteOverlay.h"
#include "flow/WinSequence.h"
#include "flow/UltimateSceneManager.h"
#include "hints/HintManager.h"
#include "ui/AsyncWaitCanvasController.h"
#include "ui/EditorScreen.h"
#include "ui/MyLevelsPage.h"
#include "ui/GameCanvasLayout.h"
#include "ui/ModalPanelsBuilder.h"
#include "ui/OfferPanel.h"
#include "ui/InterfaceLayout.h"
#include "ui/InterfaceStyle.h"
#include "ui/RopeLengthMeterLayout.h"
#include "services/AdManager.h"
#include "services/LocalNotificationScript.h"
#include "services/PlatformServiceManager.h"
#include "ui/LeaderboardScreen.h"
#include "ui/NoticeCard.h"
#include "ui/ReminderCard.h"
#include "ui/WinPrompt.h"
#include "ui/WinStarsRow.h"
#include "ui/LevelSelectController.h"
#include "ui/MainMenuController.h"
#include "ui/MainMenuLayout.h"
#include "ui/PauseOverlay.h"
#include "ui/UISceneManager.h"

namespace {

using engine::Engine;
using engine::Scene;
using engine::SceneObject;

// An orthographic size is half the view's height, so cameras start with a view 10 units tall.
constexpr float kAuthoredHalfHeight = 5;
using InterfaceStyle::FontPath;

// A null parent leaves the new object at the top level of the scene.
SceneObject* Child(Engine& e, Scene& scene, SceneObject* parent, const std::string& name) {
  SceneObject* o = e.CreateObject(name, &scene);
  if (parent) o->SetParent(parent, false);
  return o;
}

// Shared by the interface and the simpler scenes. The interface passes depth 1 and the others here
// pass 0, which keeps the interface's camera apart from theirs in the drawing order.
engine::Camera* AddCamera(Engine& e, Scene& scene, const std::string& name, int depth) {
  SceneObject* obj = e.CreateObject(name, &scene);
  obj->SetPosition({0, 0, -10});
  auto* cam = obj->AddComponent<engine::Camera>();
  cam->orthographicSize = kAuthoredHalfHeight;
  cam->background = LevelBackgroundColour();
  cam->depth = depth;
  obj->AddComponent<CameraScaler>();
  return cam;
}

// Builds the camera and the controllers and services of the base scene. The music source and the
// background are made early because later steps take pointers to them.
void BuildBaseScene(Engine& e, Scene& scene, const std::vector<LevelHint>& levelHints) {
  // AddIntroTitle refers to "UI" by this spelling, so a renamed layer has to be changed there too.
  engine::SetSortingLayers({"Background", "Default", "Walls", "Circles", "Rope", "UI"});
  SceneObject* camObj = e.CreateObject("Main Camera", &scene);
  camObj->SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographicSize = kAuthoredHalfHeight;
  cam->background = LevelBackgroundColour();
  cam->bloom = true;
  camObj->AddComponent<CameraScaler>();
  camObj->AddComponent<IntroCamera>();
  camObj->AddComponent<MainCamera>();
  auto* music = camObj->AddComponent<engine::AudioSource>();
  music->volume = MusicMute::kMusicVolume;

  // The shared background rides with the camera, a little larger than the 16:9 view.
  SceneObject* bg = AddBackgroundGradient(e, scene, camObj);

  // Starts both transparent and inactive, so it draws nothing until it is switched on; the
  // controller gets the pointer below.
  SceneObject* dim = Child(e, scene, camObj, "TransparentSpriteForBlur");
  dim->AddComponent<engine::FullScreenImage>()->tint = {0, 0, 0, 0};
  dim->SetActive(false);

  auto* controller = e.CreateObject("LevelController", &scene)->AddComponent<BaseSceneController>();
  controller->BgGradient = bg;
  controller->Effects().TransparentSpriteForBlur = dim;
  controller->Effects().SparklesPrefab = {"Sparkles"};

  // The win's vignette pulse, under the dimming and the level-change fade.
  SceneObject* vignette = Child(e, scene, camObj, "Vignette");
  auto* vignetteImage = vignette->AddComponent<engine::FullScreenImage>();
  engine::ShapeDesc soft;
  soft.kind = engine::ShapeKind::Rectangle;
  vignetteImage->image = PrefabManager::GameSprite("vignette.png", {1, 1}, soft);
  vignetteImage->tint = {0, 0, 0, 0};
  vignetteImage->order = -10;
  vignette->AddComponent<VignetteOverlay>();

  // Receives the hints of all levels at once, keyed by level scene name.
  CreatePrefabManager(e, &scene, levelHints);
  e.CreateObject("HintManager", &scene)->AddComponent<HintManager>();
  e.CreateObject("InputHandler", &scene)->AddComponent<InputHandler>();
  e.CreateObject("SettingsKeeper", &scene)->AddComponent<SettingsKeeper>();
  e.CreateObject("UltimateSceneManager", &scene)->AddComponent<UltimateSceneManager>();
  e.CreateObject("SceneTransitionManager", &scene)->AddComponent<WinSequence>();
  // Platform services: game services and analytics, advert pacing, reminders.
  e.CreateObject("PlatformServiceManager", &scene)->AddComponent<PlatformServiceManager>();
  e.CreateObject("AdManager", &scene)->AddComponent<AdManager>();
  // The reminder script and IAPManager share this object, so destroying it or switching it off
  // affects both.
  SceneObject* reminders = e.CreateObject("LocalNotifications", &scene);
  reminders->AddComponent<LocalNotificationScript>();
  reminders->AddComponent<IAPManager>();
  // Comes last because it takes the camera's music source, created above.
  AddGameSounds(e, &scene, AssetsDir() + "/sounds", music);
}

// The UISceneManager is created early, since BuildInterface takes it by reference; its remaining
// pointers are filled in as the fade and the panels are built.
void BuildInterfaceScene(Engine& e, Scene& scene) {
  engine::EnableEventSystem(e);
  engine::Camera* cam = AddCamera(e, scene, "UI Camera", 1);
  auto* ui = e.CreateObject("UISceneManager", &scene)->AddComponent<UISceneManager>();
  ui->IsNotLevel = true;
  ui->SceneCamera = cam;
  BuildPauseOverlay(e, scene);
  BuildInterface(e, scene, *ui);
  BuildRopeLengthMeter(e, scene);
  e.CreateObject("LeaderboardScreen", &scene)->AddComponent<LeaderboardScreen>();
  e.CreateObject("ReminderCard", &scene)->AddComponent<ReminderCard>();
  e.CreateObject("NoticeCard", &scene)->AddComponent<NoticeCard>();
  WinPrompt::Build(e, scene, InterfaceStyle::kInterfaceOrder + 2);
  WinStarsRow::Build(e, scene, InterfaceStyle::kInterfaceOrder + 2);
  // The level-change fade, above the dimming of open panels.
  SceneObject* fade = e.CreateObject("TransitionWhite", &scene);
  // The fade starts fully transparent and its object inactive, so it covers nothing until a
  // transition uses it.
  auto* fadeImage = fade->AddComponent<engine::FullScreenImage>();
  fadeImage->tint = {0, 0, 0, 0};
  fadeImage->order = 100;
  fade->SetActive(false);
  ui->TransitionWhiteGameObject = fade;

  // The builder returns the panels' controllers together; they are copied into the manager, which
  // has no other link to them here.
  ModalPanels panels = BuildModalPanels(e, scene, FontPath());
  SettingsPanel::Build(e, scene);
  ui->NoAdsController = panels.noAds;
  ui->NoHintsController = panels.noHints;
  ui->AsyncWaitController = panels.asyncWait;
}

// Works for any controller that has the three fields set here. The pointer is returned so that the
// caller can fill in fields of its own type, as the level transition scene does.
template <class Controller = MultiSceneController>
Controller* BuildPlainScene(Engine& e, Scene& scene, bool mainMenu) {
  engine::Camera* cam = AddCamera(e, scene, "Camera", 0);
  auto* c = e.CreateObject("SceneController", &scene)->template AddComponent<Controller>();
  c->IsNotLevel = true;
  c->IsMainMenu = mainMenu;
  c->SceneCamera = cam;
  return c;
}

// Level 1's lettered title above the board, shown when the level is won.
void AddIntroTitle(Engine& e, Scene& scene, const LevelData& level) {
  // The root stays active and carries the IntroTitle component, while the visible parts hang under
  // one child. That lets the whole title be switched on through a single object.
  SceneObject* root = e.CreateObject("IntroTitle", &scene);
  auto* intro = root->AddComponent<IntroTitle>();
  SceneObject* lettered = Child(e, scene, root, "LetteredTitle");
  // Placed relative to the level's camera: with cameraY 0 and a half height of 5, the title's
  // centre is 1.2 units below the top of the view.
  lettered->SetPosition({level.cameraX, level.cameraY + 3.8f, 0});
  SceneObject* text = Child(e, scene, lettered, "Title");
  auto* t = text->AddComponent<engine::TextRenderer>();
  t->text = kGameTitle;
  t->fontPath = FontPath();
  t->pointSize = 96;
  t->height = 1.1f;
  t->color = {0.98f, 0.93f, 0.80f, 1};
  t->sortingLayer = "UI";
  SceneObject* line = Child(e, scene, lettered, "Underline");
  // A local offset from the lettered title, so the line moves with it; with cameraY 0 it lies at
  // 3.8 - 0.75 = 3.05.
  line->SetLocalPosition({0, -0.75f, 0});
  auto* s = line->AddComponent<engine::SpriteRenderer>();
  engine::ShapeDesc bar;
  bar.kind = engine::ShapeKind::RoundedRectangle;
  bar.pixels = 128;
  bar.heightPixels = 8;
  bar.cornerRadius = 0.5f;
  s->sprite = engine::Sprite::Shape(bar, {2.6f, 0.08f});
  s->color = {0.95f, 0.45f, 0.35f, 1};
  s->sortingLayer = "UI";
  // Hidden only after its children are built; IntroTitle keeps the pointer to show it later.
  lettered->SetActive(false);
  intro->SetLetteredTitle(lettered);
}

// number counts from 1, so an unnamed first level is "Level 1". Hints and scenes both take their
// name from here, and must go on doing so or a level's hints no longer match its scene.
std::string LevelSceneName(const LevelData& level, int number) {
  return level.name.empty() ? "Level " + std::to_string(number) : level.name;
}

void BuildGameLevel(Engine& e, Scene& scene, const LevelData& level, bool first) {
  BuildLevelScene(e, scene, level);
  if (first) AddIntroTitle(e, scene, level);
}

}  // namespace

// Leaves out the base and interface scenes and keeps the list's order for the others.
std::vector<std::string> StartableSceneNames(const engine::SceneList& scenes) {
  std::vector<std::string> out;
  for (const std::string& name : scenes.Names())
    if (name != GameSceneNames::kBase && name != GameSceneNames::kInterface) out.push_back(name);
  return out;
}

// Builds the readable list of scenes to start from. Three scenes are registered ahead of the
// levels, so 40 levels have the numbers 3 to 42; adding another scene before them in
// RegisterGameScenes means changing firstLevel here.
std::string StartableScenesText(const engine::SceneList& scenes) {
  std::string text;
  // The level scenes, numbered from 3 on, are given as their first and last name.
  const int firstLevel = 3, lastLevel = scenes.Count() - 1;
  std::vector<std::string> names;
  for (const std::string& n : StartableSceneNames(scenes)) {
    int number = scenes.NumberOf(n);
    if (number < firstLevel) names.push_back("'" + n + "'");
  }
  // With no levels lastLevel is 2 and this part is skipped; with one level its name stands alone,
  // without the dots.
  if (lastLevel >= firstLevel) {
    std::string levels = "'" + scenes.NameOf(firstLevel) + "'";
    if (lastLevel > firstLevel) levels += " ... '" + scenes.NameOf(lastLevel) + "'";
    names.push_back(levels + " (the levels)");
  }
  for (size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
  return text;
}

// Sets the asset folders and installs the hooks and templates first, then fills the scene list.
// The builders run later, so what they need from this call is captured by value.
void RegisterGameScenes(Engine& e, const std::vector<LevelData>& levels) {
  PrefabManager::SpriteFolder = AssetsDir() + "/sprites";
  InterfaceStyle::SetAssetsDir(AssetsDir());
  InstallGameHooks();
  RegisterBoardTemplates(e);
  auto& list = e.Scenes();
  // Starting from an empty list keeps the scene numbers right if the scenes are registered again.
  list.Clear();
  // Each level's hint asset carries its level scene's name.
  std::vector<LevelHint> levelHints;
  for (size_t i = 0; i < levels.size(); ++i)
    levelHints.push_back({LevelSceneName(levels[i], static_cast<int>(i) + 1), levels[i].hints});
  // The hints are copied into the lambda because the local vector is gone by the time the scene is
  // built.
  list.Add(GameSceneNames::kBase, [levelHints](Engine& en, Scene& s) { BuildBaseScene(en, s, levelHints); });
  list.Add(GameSceneNames::kInterface, BuildInterfaceScene);
  // The third numbered scene; it takes number 2 and so puts the first level at 3.
  list.Add(GameSceneNames::kSupport, [](Engine& en, Scene& s) { BuildPlainScene(en, s, false); });
  for (size_t i = 0; i < levels.size(); ++i) {
    // Each builder owns a copy of its level, so the caller may change or drop its vector after
    // registration.
    LevelData copy = levels[i];
    std::string name = LevelSceneName(copy, static_cast<int>(i) + 1);
    bool first = i == 0;
    list.Add(name, [copy, first](Engine& en, Scene& s) { BuildGameLevel(en, s, copy, first); });
  }
  RegisterMainMenuTemplates(e);
  RegisterGameCanvasTemplate(e);
  // The menu's builder returns its controller, which is then given the camera made just before.
  list.AddNamed(GameSceneNames::kMainMenu, [](Engine& en, Scene& s) {
    auto* cam = AddCamera(en, s, "Camera", 0);
    BuildMainMenuScene(en, s)->SceneCamera = cam;
  });
  // One page scene per 12 shipped levels.
  int pages = LevelSelectController::PageCount(static_cast<int>(levels.size()));
  // Pages count from 1, and p is captured by value so that each scene keeps its own page number.
  for (int p = 1; p <= pages; ++p)
    list.AddNamed(LevelSelectController::PageSceneName(p), [p](Engine& en, Scene& s) { BuildLevelSelectPage(en, s, p); });
  // The level editor and its play-test.
  EditorScreen::Check = CheckEditorBoard;
  EditorScreen::ShippedLevelsDir = AssetsDir() + "/levels";
  list.AddNamed(EditorScreen::kSceneName, BuildEditorScene);
  list.AddNamed(EditorScreen::kTestSceneName, BuildEditorTestScene);
  list.AddNamed(MyLevelsPage::kSceneName, BuildMyLevelsPage);
  list.AddNamed(MyLevelsPage::kPlaySceneName, BuildMyLevelScene);
  // Today's level, made from the date when the scene loads (so a game left
  // running past midnight gets the new day's).
  list.AddNamed(MainMenuController::kDailySceneName, [](Engine& en, Scene& s) {
    // The date is read once, so the level and the date in its title agree even if midnight passes
    // during the build.
    long today = TodayUtc();
    // The bytes \xc2\xb7 are the middle dot in UTF-8.
    BuildReturningLevelScene(en, s, MakeDailyLevel(today).level, GameSceneNames::kMainMenu, "DailyBack", "MENU",
                             "LEVEL OF THE DAY \xc2\xb7 " + DailyDateText(today));
  });
  list.AddNamed(GameSceneNames::kLevelSelect, [](Engine& en, Scene& s) { BuildPlainScene(en, s, false); });
  list.AddNamed(GameSceneNames::kLevelTransition, [](Engine& en, Scene& s) {
    // The controller's own type is asked for here because LevelTransitionGameObject is set on it
    // straight after.
    auto* c = BuildPlainScene<LevelTransitionSceneController>(en, s, false);
    c->LevelTransitionGameObject = en.CreateObject("LevelTransition", &s);
  });
}

// Reads the level files in number order into a local vector, and hands it over only when
// everything has succeeded, so out is unchanged on failure.
bool LoadGameLevels(std::vector<LevelData>& out, std::string& error) {
  std::vector<LevelData> levels;
  // The first missing number ends the loop: with files 1, 2 and 4, two levels are loaded. The
  // error_code form of exists reports trouble without throwing, and such a file counts as missing.
  for (int n = 1;; ++n) {
    std::string path = LevelFilePath(n);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) break;
    LevelData level;
    // One level that does not load fails the whole set; skipping it would shift the numbers of the
    // levels after it.
    if (!LoadLevelFile(path, level, error)) return false;
    levels.push_back(std::move(level));
  }
  // Finding no level is an error, and the message names the first path that was tried.
  if (levels.empty()) {
    error = LevelFilePath(1) + ": no level files";
    return false;
  }
  out = std::move(levels);
  return true;
}
