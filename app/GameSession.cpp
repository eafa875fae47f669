/*
 * Builds a whole game in one process, steps it frame by frame and reports it as a struct or as
 * JSON. The constructor resets the process-wide state, opens the save store, creates the engine,
 * starts the services and loads scene 0, in that order. A failure on the way leaves its message in
 * error_ and ends the construction there, so engine_ may be null or have no scene loaded. Touches
 * given as world points become screen pixels first and are queued for a frame to pick up. State
 * gathers flags, stored keys and board, and StateJson extends that with services, analytics, menus
 * and editor.
 */
#include "app/GameSession.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/GameScenes.h"
#include "app/InterfaceState.h"
#include "app/StateFile.h"
#include "audio/BgSoundController.h"
#include "board/Circle.h"
#include "board/InputHandler.h"
#include "board/Pointer.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"
#include "flow/BaseSceneController.h"
#include "engine/ShortestDecimal.h"
#include "flow/MainCamera.h"
#include "hints/HintManager.h"
#include "hints/LevelHintLoader.h"
#include "services/AnalyticsLogger.h"
#include "services/AdManager.h"
#include "services/AnalyticsJournal.h"
#include "services/NotificationScheduler.h"
#include "services/PlatformServiceManager.h"
#include "services/ServiceBackends.h"
#include "services/ServiceClock.h"
#include "engine/Clipboard.h"
#include "levels/ShareCode.h"
#include "ui/EditorScreen.h"
#include "ui/LevelSelectController.h"
#include "ui/MainMenuController.h"

// Compares whole names in list order. An unknown name reads as false, the same answer as a flag
// that is off.
bool GameState::Flag(const std::string& name) const {
  for (auto& [n, v] : flags)
    if (n == name) return v;
  return false;
}

// A float is widened, not rounded: a stored 0.1f comes back as about 0.10000000149, so compare
// float keys with a tolerance.
double GameState::Key(const std::string& name) const {
  for (auto& k : keys)
    if (k.key == name) return k.isFloat ? static_cast<double>(k.floatValue) : static_cast<double>(k.intValue);
  return 0;
}

GameSession::GameSession(GameSessionOptions options) : options_(std::move(options)) {
  if (options_.clearLog) engine::Log::Clear();
  // A new start: the process-wide state as a fresh process has it.
  BaseSceneController::ResetStaticState();
  BgSoundController::ResetStaticState();
  InputHandler::Reset();
  engine::Clipboard::Clear();
  // The editor saves into this run's data folder only; a run without one saves nothing.
  EditorScreen::DataDir = options_.dataDir;
  EditorScreen::CheckOnWorker = options_.backend == engine::EngineConfig::Backend::Window;
  levels_ = options_.levels;
  // Levels passed in the options win; the files are read only when that list is empty. A failed
  // read returns before the store is opened and leaves engine_ null, which the methods below test
  // for.
  if (levels_.empty() && !LoadGameLevels(levels_, error_)) return;
  // A data folder that cannot be written still plays, on an in-memory store.
  bool opened = options_.dataDir.empty() ? GamePrefs::OpenInMemory() : GamePrefs::OpenOrInMemory(options_.dataDir);
  if (!opened) {
    error_ = options_.dataDir + ": the save store cannot be opened";
    return;
  }
  ServiceSettings services;
  services.dataDir = options_.dataDir;
  services.analyticsAvailable = options_.analyticsAvailable;
  services.signIn = options_.signIn;
  services.signInDelay = options_.signInDelay;
  // The services are this game's own: they start with its engine current.
  engine_ = std::make_unique<engine::Engine>(options_.Config());
  StartServices(services);
  // The editor's workspace is the engine's too: a shared level opens in it now.
  if (!options_.levelCode.empty()) {
    // Both outcomes overwrite startScene, so a level code takes precedence over a scene name given
    // in the options. The chosen name still goes through the startable check below.
    EditorLevel board;
    std::string why;
    if (DecodeShareCode(options_.levelCode, board, why)) {
      EditorWorkspace::Current().board.Reset(board);
      options_.startScene = EditorScreen::kTestSceneName;
    } else {
      EditorWorkspace::Current().notice = "The link's level did not open: " + why;
      options_.startScene = EditorScreen::kSceneName;
    }
  }

  // Has to come before the name check, which looks the start scene up in the engine's own list.
  RegisterGameScenes(*engine_, levels_);
  if (!options_.startScene.empty()) {
    const engine::SceneList& scenes = engine_->Scenes();
    // Base and the interface load themselves; starting on one would load it again every frame.
    std::vector<std::string> startable = StartableSceneNames(scenes);
    if (std::find(startable.begin(), startable.end(), options_.startScene) == startable.end()) {
      // The two texts separate a scene that exists but may not be started on from a name that
      // matches nothing.
      error_ = (scenes.HasName(options_.startScene) ? "the game cannot start on the scene '"
                                                     : "no scene is named '") +
               options_.startScene + "'; it can start on: " + StartableScenesText(scenes);
      return;
    }
  }
  // Set before scene 0 loads, so the name is in place for the whole load. It is assigned even when
  // empty, which means the level to resume.
  BaseSceneController::StartScene() = options_.startScene;
  engine_->LoadSceneNow(0, engine::LoadSceneMode::Single);
}

// The engine is destroyed while the services still run and the store is still open, and the store
// closes last. This also runs after a constructor that returned early, so StopServices and Close
// are reached even when the services were never started.
GameSession::~GameSession() {
  engine_.reset();
  // Nothing is saved at quit: unflushed values go with the session.
  StopServices();
  GamePrefs::Close();
}

// Does nothing without an engine. A refused start scene leaves an engine that never loaded scene
// 0, so check Ok() before reading anything into the frames.
void GameSession::RunFrame() {
  if (engine_) engine_->RunFrame(options_.frameTime);
}

void GameSession::RunFrames(int n) {
  for (int i = 0; i < n; ++i) RunFrame();
}

void GameSession::RunSeconds(float s) {
  // The small margin keeps rounding from adding a frame: a quotient of 5.00001 gives 5 frames,
  // while 5.2 gives 6. A frame time of zero or less runs no frames instead of dividing by it.
  int n = options_.frameTime > 0 ? static_cast<int>(std::ceil(s / options_.frameTime - 1e-4f)) : 0;
  RunFrames(n);
}

// The condition is not tested before the first frame, so one that already holds still costs a
// frame, and a maxFrames of 0 returns false without asking.
bool GameSession::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    RunFrame();
    if (pred()) return true;
  }
  return false;
}

// The point is taken on the z = 0 plane. With no main camera the result is a default Vec2, so
// world points mean something only once a camera exists.
engine::Vec2 GameSession::WorldToScreen(engine::Vec2 world) const {
  if (engine::Camera* cam = MainCamera::Instance()) return cam->WorldToScreenPoint({world.x, world.y, 0});
  return {};
}

engine::Vec2 GameSession::ScreenToWorld(engine::Vec2 px) const {
  if (engine::Camera* cam = MainCamera::Instance()) return cam->ScreenToWorldPoint(px).xy();
  return {};
}

// The point is converted now, with the camera as it stands at the call, not when the queued touch
// is handled.
void GameSession::Touch(Phase phase, engine::Vec2 world) { TouchScreen(phase, WorldToScreen(world)); }

void GameSession::TouchScreen(Phase phase, engine::Vec2 px) {
  if (engine_) QueueSessionTouch(*engine_, phase, px);
}

// Converted once for both touches, so down and up land on the same pixel even if the camera moves
// during the first frame.
void GameSession::Tap(engine::Vec2 world) { TapScreen(WorldToScreen(world)); }

void GameSession::TapScreen(engine::Vec2 px) {
  TouchScreen(Phase::Down, px);
  RunFrame();
  TouchScreen(Phase::Up, px);
  RunFrame();
}

void GameSession::Key(const std::string& name, bool down) {
  if (engine_) QueueSessionKey(*engine_, name, down);
}

void GameSession::TapKey(const std::string& name) { PlaySessionKeyTap(*this, name); }

void GameSession::Drag(const std::vector<engine::Vec2>& points, float step) { PlaySessionDrag(*this, points, step); }

void GameSession::SetScreenSize(int width, int height) {
  if (engine_) engine_->SetScreenSize(width, height);
}

Pointer* GameSession::GetPointer() const { return engine_ ? engine_->Keep<BoardRun>().pointer.get() : nullptr; }

// Works without an engine too: the scene lists stay empty and the board is read with frame 0 and
// no circles, while flags and keys are still filled in.
GameState GameSession::State() const {
  using B = BaseSceneController;
  GameState s;
  s.level = B::CurrentLevelIndex();
  if (engine_)
    for (engine::Scene* scene : engine_->LoadedScenes()) {
      s.scenes.push_back(scene->BuildIndex());
      s.sceneNames.push_back(scene->Name());
    }
  // These strings, not the member names, are what Flag() searches and what the JSON shows, so a
  // lookup must match them letter for letter.
  s.flags = {{"IsGameWin", B::IsGameWin},
             {"IsFirstOpening", B::IsFirstOpening},
             {"LevelLoading", B::LevelLoading},
             {"SoundMute", B::SoundMute},
             {"IsNoAdsOpen", B::IsNoAdsOpen},
             {"IsNoHintsOpen", B::IsNoHintsOpen},
             {"IsAsycOpen", B::IsAsyncOpen},
             {"AnalyticsReady", B::AnalyticsReady.load()},
             {"IsHintTutorialActive", B::IsHintTutorialActive}};
  s.keys = GamePrefs::AllValues();

  // The current level's circles, in the order its file lists them.
  std::vector<std::pair<std::string, const Geometry::Circle*>> circles;
  if (Pointer* p = GetPointer())
    for (Geometry::Circle* c : p->AllCircles)
      if (c) circles.push_back({c->Owner()->Name(), c});
  s.board = ReadBoardState(engine_ ? engine_->FrameCount() : 0, circles);
  // Shown and total stay 0 while no loader exists; the three hint values after this block come
  // from static state and are set either way.
  if (LevelHintLoader* loader = LevelHintLoader::Instance.get()) {
    s.hints.shown = loader->ShownHintCount();
    s.hints.total = loader->HintLineCount();
  }
  s.hints.usedThisLevel = HintManager::HintsUsedThisLevel;
  s.hints.timeUntilFirstHint = HintManager::TimeUntilFirstHint;
  s.hints.tutorialActive = B::IsHintTutorialActive;
  return s;
}

// The ordered JSON type keeps keys in the order they are first assigned, so moving a line here
// moves its field in the output.
std::string GameSession::StateJson() const {
  using Json = nlohmann::ordered_json;
  GameState s = State();
  // The board's fields first, as a level run writes them; then the game's own.
  Json doc = Json::parse(BoardStateToJson(s.board));
  doc["level"] = s.level;
  doc["scenes"] = s.scenes;
  doc["sceneNames"] = s.sceneNames;
  doc["flags"] = Json::object();
  for (auto& [name, v] : s.flags) doc["flags"][name] = v;
  // Made an object up front, so an empty table is written as {} and not as null.
  doc["keys"] = Json::object();
  // A float goes in as a double and prints with its full digits, 0.1f as 0.10000000149011612;
  // integers stay integers.
  for (auto& k : s.keys) {
    if (k.isFloat)
      doc["keys"][k.key] = k.floatValue;
    else
      doc["keys"][k.key] = k.intValue;
  }
  doc["hints"] = {{"shown", s.hints.shown},
                  {"total", s.hints.total},
                  {"usedThisLevel", s.hints.usedThisLevel},
                  {"timeUntilFirstHint", ShortestDecimal(s.hints.timeUntilFirstHint)},
                  {"tutorialActive", s.hints.tutorialActive}};
  doc["services"] = Json::parse(ServicesJson());
  doc["analytics"] = Json::array();
  for (const auto& record : AnalyticsJournal::Current().Records()) doc["analytics"].push_back(record);
  // The main menu and its level select, null while no menu is loaded.
  if (MainMenuController* menu = MainMenuController::Instance.get())
    doc["menuState"] = MenuStateName(menu->State);
  else
    doc["menuState"] = nullptr;
  if (LevelSelectController* c = LevelSelectController::Instance.get())
    doc["carousel"] = {{"pages", static_cast<int>(c->LevelSelectBlueprints.size())},
                       {"x", ShortestDecimal(c->PanelX())},
                       {"focusedPage", c->FocusedPage()}};
  else
    doc["carousel"] = nullptr;
  // The level editor, null while it is not on screen.
  if (EditorScreen* editor = EditorScreen::Instance.get())
    doc["editor"] = Json::parse(editor->StateJson());
  else
    doc["editor"] = nullptr;
  if (engine_) AddInterfaceState(*engine_, doc);
  // With the replace handler, bytes that are not valid UTF-8 in a string become the replacement
  // character; the default handler would throw and lose the whole dump.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string GameSession::ServicesJson() const {
  using Json = nlohmann::ordered_json;
  // Turns an empty string into null, so a reader can tell a missing value from text.
  auto orNull = [](const std::string& s) { return s.empty() ? Json(nullptr) : Json(s); };
  Json j;
  GameServicesClient& client = GameServicesClient::Current();
  LocalGameServices* local = LocalGameServices::Active();
  j["signedIn"] = client.IsSignedIn();
  j["userName"] = orNull(client.UserName());
  j["signingIn"] = local && local->SigningIn();
  j["achievements"] = Json::array();
  j["leaderboards"] = Json::array();
  // Without active local services both lists remain empty arrays, and the sign-in fields still
  // come from the client.
  if (local) {
    for (const AchievementRecord& a : local->Achievements())
      j["achievements"].push_back({{"name", AchievementName(a.type)},
                                   {"reportName", AchievementReportName(a.type)},
                                   {"id", a.id},
                                   {"progress", a.progress},
                                   {"unlocked", a.unlocked},
                                   {"unlockedAt", orNull(a.unlockedAt)}});
    // A score never posted has a best of null, which keeps it apart from a posted score of 0.
    for (const ScoreRecord& r : local->Scores())
      j["leaderboards"].push_back({{"name", LeaderBoardName(r.type)},
                                   {"id", r.id},
                                   {"best", r.posted ? Json(r.best) : Json(nullptr)},
                                   {"bestAt", orNull(r.bestAt)}});
  }
  j["pendingAchievements"] = Json::array();
  for (const std::string& name : PlatformServiceManager::PendingAchievements()) j["pendingAchievements"].push_back(name);
  // With no advert manager alive, the total shown is read from the save store, while levels played
  // is 0 and the timer counts as stopped.
  AdManager* ads = AdManager::Instance.get();
  j["ads"] = {{"shouldShowAd", AdManager::ShouldShowAd},
              {"interstitialReady", AdManager::InterstitialReady},
              {"levelsPlayed", ads ? ads->LevelsPlayed() : 0},
              {"totalAdsShown", ads ? ads->TotalAdsShown() : GamePrefs::GetInt(Prefs::TotalAdsShown)},
              {"timerRunning", ads && ads->TimerRunning()}};
  j["reminders"] = Json::array();
  if (LocalNotificationScheduler* n = LocalNotificationScheduler::Active())
    for (const Notification& r : n->Pending())
      j["reminders"].push_back({{"fireAt", ServiceClock::Iso(r.fireMs, false)}, {"title", r.title}, {"text", r.text}});
  return j.dump();
}

bool GameSession::Screenshot(const std::string& path) {
  engine::RenderBackend* r = engine_ ? engine_->Renderer() : nullptr;
  // The backend option is tested as well as the pointer, so a null backend is refused even if it
  // supplies a renderer object.
  if (!r || options_.backend == engine::EngineConfig::Backend::Null) return false;
  // Draws the present state without running a frame, so taking a picture does not step the game.
  engine_->Draw();
  return r->SavePNG(path);
}
