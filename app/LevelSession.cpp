/*
 * Plays one level without the rest of the game, on an engine of its own. A support scene supplies
 * the camera, input, win sequence, sounds and, with the game's look, the interface; the level's
 * scene is loaded beside it and is the only one replaced. After a win the LevelFinishedAlone hook
 * calls MoveOn, which starts that replacement, and the SceneLoaded handler completes it. Touches,
 * keys and drags are passed to the engine, RunFrame advances it, and State gathers the result into
 * plain data for tests and state files.
 */
#include "app/LevelSession.h"

#include <cmath>

#include "audio/BgSoundController.h"
#include "audio/GameSounds.h"
#include "board/Circle.h"
#include "board/InputHandler.h"
#include "board/Pointer.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/RenderBackend.h"
#include "engine/ui/EventSystem.h"
#include "flow/BackgroundScaler.h"
#include "hints/HintManager.h"
#include "flow/MultiSceneController.h"
#include "ui/InterfaceStyle.h"
#include "ui/LevelByItselfInterface.h"
#include "ui/RopeLengthMeterLayout.h"
#include "ui/WinPrompt.h"
#include "ui/WinStarsRow.h"
#include "flow/BaseSceneController.h"
#include "flow/BoardTemplates.h"
#include "flow/GamePrefs.h"
#include "flow/LevelBuilder.h"
#include "flow/MainCamera.h"
#include "flow/WinSequence.h"
#include "flow/PrefabManager.h"
#include "app/GameHooks.h"
#include "app/Paths.h"
#include "services/ServiceBackends.h"

namespace {
// A null circle gives an empty name, which is how the state shows that there is no first, current,
// previous or next circle.
std::string NameOf(const Geometry::Circle* c) { return c ? c->Owner()->Name() : std::string(); }
}  // namespace

engine::EngineConfig SessionEngineOptions::Config() const {
  engine::EngineConfig config;
  config.backend = backend;
  config.width = width;
  config.height = height;
  // RunFrame passes the same frameTime, so the engine's fixed step and the session's step agree.
  config.fixedFrameTime = frameTime;
  config.audioDevice = audioDevice;
  config.seed = seed;
  return config;
}

// The order matters: preferences go in memory before the engine exists, services start once it
// does, and both scenes are registered before either is loaded. The support scene must be loaded
// first, because ShowLevelCamera needs its main camera.
LevelSession::LevelSession(const LevelData& level, LevelSessionOptions options)
    : level_(level), options_(options) {
  if (options_.clearLog) engine::Log::Clear();
  InputHandler::Reset();
  // A level played by itself keeps its statistics in memory: it never touches a profile.
  GamePrefs::OpenInMemory();
  engine_ = std::make_unique<engine::Engine>(options_.Config());
  // Its services too (its engine's own): analytics records stay in memory, never in the profile's journal.
  StartServices({});
  engine::Engine& e = *engine_;
  PrefabManager::SpriteFolder = AssetsDir() + "/sprites";
  if (options_.gameLook) InterfaceStyle::SetAssetsDir(AssetsDir());
  InstallGameHooks();
  RegisterBoardTemplates(e);

  // The support scene stands in for scene 0: main camera, asset registry, input.
  std::string levelName = level_.name.empty() ? "Level" : level_.name;
  // Filed under the name the level's scene is registered with below, including the "Level"
  // fallback; MoveOn keeps the same pairing for later levels.
  std::vector<LevelHint> hints{{levelName, level_.hints}};
  bool look = options_.gameLook;
  // The builder writes the interface into this member when the support scene loads, so DressLevel
  // can set its text afterwards. The address stays valid because the session outlives its engine.
  engine::Ref<LevelByItselfInterface>* built = &interface_;
  e.Scenes().AddNamed("Support", [hints, look, built](engine::Engine& en, engine::Scene& scene) {
    engine::SceneObject* cam = en.CreateObject("Main Camera", &scene);
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    cam->AddComponent<MainCamera>();
    CreatePrefabManager(en, &scene, hints);
    en.CreateObject("InputHandler", &scene)->AddComponent<InputHandler>();
    // The win sequence as in the game: the zoom-out, and the tap that moves on.
    en.CreateObject("SceneTransitionManager", &scene)->AddComponent<WinSequence>();
    // The level switches off every camera but its own, so the music has its own object here.
    AddGameSounds(en, &scene, AssetsDir() + "/sounds", nullptr);
    // A plain session stops here: it can be played and won, but has no hint manager, rope meter,
    // win prompt or stars row, and interface_ stays unset.
    if (!look) return;
    // The interface of the game, as far as a level by itself has one.
    engine::EnableEventSystem(en);
    en.CreateObject("HintManager", &scene)->AddComponent<HintManager>();
    *built = LevelByItselfInterface::Build(en, scene);
    BuildRopeLengthMeter(en, scene);
    WinPrompt::Build(en, scene, InterfaceStyle::kInterfaceOrder + 2);
    WinStarsRow::Build(en, scene, InterfaceStyle::kInterfaceOrder + 2);
  });
  // The builder keeps its own copy because MoveOn overwrites level_.
  LevelData copy = level_;
  e.Scenes().Add(levelName, [copy](engine::Engine& en, engine::Scene& scene) { BuildLevelScene(en, scene, copy); });

  e.LoadSceneNow("Support", engine::LoadSceneMode::Single);
  ShowLevelCamera();
  // Additive keeps the support scene loaded; Single would drop the camera and input it has just
  // supplied.
  levelScene_ = e.LoadSceneNow(e.Scenes().NumberOf(levelName), engine::LoadSceneMode::Additive);
  // Called directly because the SceneLoaded handler is added only further down and would in any
  // case ignore this scene, as no move is under way.
  DressLevel(levelScene_);

  BaseSceneController::LevelFinishedAlone() = [this] { MoveOn(); };
  // Completes what MoveOn began. Scenes other than the pending one are ignored, and the win and
  // loading flags are cleared only when the new level is in place.
  loadedId_ = e.SceneLoaded.Add([this](engine::Scene* scene, engine::LoadSceneMode) {
    if (!movingOn_ || !scene || scene->Name() != pendingScene_) return;
    levelScene_ = scene;
    DressLevel(scene);
    movingOn_ = false;
    BaseSceneController::IsGameWin = false;
    BaseSceneController::LevelLoading = false;
  });
}

// The hook captures this session, so it is cleared before anything is torn down. The SceneLoaded
// handler goes with the engine, and the services stop only after the engine is gone.
LevelSession::~LevelSession() {
  BaseSceneController::LevelFinishedAlone() = nullptr;
  BaseSceneController::IsGameWin = false;
  BaseSceneController::LevelLoading = false;
  engine_.reset();
  StopServices();
}

// The level's camera decides what the board shows; conversions go through the main camera.
void LevelSession::ShowLevelCamera() {
  // The size is half the visible height: a cameraHalfHeight of 5 shows 10 world units from top to
  // bottom. Without a main camera nothing happens.
  if (engine::Camera* main = MainCamera::Instance()) {
    main->Owner()->SetPosition({level_.cameraX, level_.cameraY, -10});
    main->orthographicSize = level_.cameraHalfHeight;
  }
}

// Runs once for each level scene, the first and every later one. Without the game's look, or with
// a null scene, it does nothing.
void LevelSession::DressLevel(engine::Scene* level) {
  if (!options_.gameLook || !level) return;
  engine::Engine& e = *engine_;
  // Stops at the first root object whose controller has a camera, so the level gets a single
  // gradient.
  for (engine::SceneObject* o : level->RootObjects()) {
    auto* controller = o->GetComponent<MultiSceneController>();
    engine::Camera* cam = controller ? controller->SceneCamera : nullptr;
    if (!cam) continue;
    // As the game's main camera: the glow as stored (on unless the frame rate was too low), the gradient behind.
    cam->bloom = GamePrefs::GetInt(Prefs::ShouldSleek) == 1;
    engine::Engine::BuildScope scope(e);
    AddBackgroundGradient(e, *level, cam->Owner());
    break;
  }
  if (interface_) {
    // The caption callback must see the level now on the board; MoveOn has already replaced level_
    // and run nextLevel by the time a later scene is dressed.
    LevelCaption words =
        options_.caption ? options_.caption(level_) : LevelCaption{"", level_.name.empty() ? "Level" : level_.name};
    interface_->SetLevelText(words.caption, words.text);
  }
}

void LevelSession::MoveOn() {
  // A second call while a level is still loading is ignored; the SceneLoaded handler lifts this
  // guard.
  if (movingOn_) return;
  movingOn_ = true;
  engine::Engine& e = *engine_;
  // Replaced first, because the scene name, the hints, the scene's copy and the camera below are
  // all taken from the new level.
  level_ = options_.nextLevel ? options_.nextLevel(level_) : level_;
  // The count keeps scene names distinct when a level repeats: "Knot #3" is followed by "Knot #4",
  // so the handler cannot take the old scene for the new one.
  ++levelsStarted_;
  // Each level played gets a scene of its own, known by name only, so the
  // scene list's numbers (which a level started by itself follows) stay as they were.
  pendingScene_ = (level_.name.empty() ? std::string("Level") : level_.name) + " #" + std::to_string(levelsStarted_);
  // Its hint lines are known by its scene's name.
  PrefabManager::AddLevelHint({pendingScene_, level_.hints});
  LevelData copy = level_;
  e.Scenes().AddNamed(pendingScene_, [copy](engine::Engine& en, engine::Scene& scene) { BuildLevelScene(en, scene, copy); });
  if (levelScene_) e.UnloadSceneAsync(levelScene_);
  // Dropped at once so that no pointer to the unloading scene is kept; the SceneLoaded handler
  // sets it to the new one.
  levelScene_ = nullptr;
  ShowLevelCamera();  // the tap stopped the zoom-out
  // pendingScene_ and movingOn_ are set by now, as the handler tests both when this load
  // completes.
  e.LoadScene(pendingScene_, engine::LoadSceneMode::Additive);
}

void LevelSession::RunFrame() { engine_->RunFrame(options_.frameTime); }

void LevelSession::RunFrames(int n) {
  for (int i = 0; i < n; ++i) RunFrame();
}

// Uses the main camera as it stands at the call, so the result shifts when that camera moves or
// zooms. Without one, the level's own camera values stand in; ScreenToWorld follows the same rule,
// which keeps the two inverse to each other.
engine::Vec2 LevelSession::WorldToScreen(engine::Vec2 world) const {
  if (engine::Camera* cam = MainCamera::Instance()) return cam->WorldToScreenPoint({world.x, world.y, 0});
  return engine::Camera::WorldToScreen({world.x, world.y, 0}, engine_->ScreenSize(),
                                       {level_.cameraX, level_.cameraY, -10}, level_.cameraHalfHeight);
}

engine::Vec2 LevelSession::ScreenToWorld(engine::Vec2 px) const {
  if (engine::Camera* cam = MainCamera::Instance()) return cam->ScreenToWorldPoint(px).xy();
  return engine::Camera::ScreenToWorld(px, engine_->ScreenSize(), {level_.cameraX, level_.cameraY, -10},
                                       level_.cameraHalfHeight)
      .xy();
}

// The world point becomes pixels now, not when the engine handles the touch.
void LevelSession::Touch(Phase phase, engine::Vec2 world) { TouchScreen(phase, WorldToScreen(world)); }

void LevelSession::TouchScreen(Phase phase, engine::Vec2 px) { QueueSessionTouch(*engine_, phase, px); }

void LevelSession::Key(const std::string& name, bool down) { QueueSessionKey(*engine_, name, down); }

void LevelSession::TapKey(const std::string& name) { PlaySessionKeyTap(*this, name); }

void LevelSession::Drag(const std::vector<engine::Vec2>& points, float step) { PlaySessionDrag(*this, points, step); }

Pointer* LevelSession::GetPointer() const { return engine_ ? engine_->Keep<BoardRun>().pointer.get() : nullptr; }

// Gives the first match when names repeat and null when there is none, which ReadBoardState
// accepts.
Geometry::Circle* LevelSession::FindCircle(const std::string& name) const {
  for (auto* c : engine_->FindObjectsOfType<Geometry::Circle>(true))
    if (c->Owner()->Name() == name) return c;
  return nullptr;
}

AudioState ReadAudioState() {
  AudioState a;
  a.sounds = engine::Audio::Played();
  BgSoundController* playlist = BgSoundController::Instance.get();
  engine::AudioSource* music = playlist ? playlist->As.get() : nullptr;
  // The clip and volume are filled in only while music is playing. Muted music still reports its
  // clip, with volume 0, so it can be told from silence.
  if (music && music->clip && music->IsPlaying()) {
    a.musicClip = music->clip->name;
    a.musicVolume = music->mute ? 0.0f : music->volume;
  }
  // Without a level controller nothing is ever muted.
  a.muted = BaseSceneController::Instance && BaseSceneController::SoundMute;
  return a;
}

// Works from a list of names and circles instead of a session, so the caller decides which circles
// are reported and in what order.
BoardState ReadBoardState(long long frame, const std::vector<std::pair<std::string, const Geometry::Circle*>>& circles) {
  BoardState s;
  s.frame = frame;
  s.attachCount = BoardRun::Current().attachCount;
  s.detachCount = BoardRun::Current().detachCount;
  // Without a pointer the win, rope and search fields keep their defaults, while the counts,
  // circles, log, effects and audio are still filled in.
  if (Pointer* p = Pointer::Instance.get()) {
    s.won = p->GameWon;
    if (const WinStars* w = WinSequence::LastWin()) s.win = WinState{w->stars, w->best, w->ropeLength, w->par};
    s.first = NameOf(p->FirstCircle());
    s.current = NameOf(p->CurrentCircle);
    s.ropeEndX = p->RopePoint().X;
    s.ropeEndY = p->RopePoint().Y;
    Pointer::SearchStatus search = p->Search();
    s.searchRunning = search.running;
    s.searchNodes = search.nodes;
    s.searchResult = search.result;
  }
  for (const auto& [name, c] : circles) {
    CircleState cs;
    cs.name = name;
    // A name without a circle still gets an entry with default values, so the output keeps one
    // entry for each name, in the caller's order.
    if (c) {
      cs.used = c->IsUsed;
      cs.clockwise = c->IsClockwise;
      cs.previous = NameOf(c->PreviousCircle);
      cs.next = NameOf(c->NextCircle);
    }
    s.circles.push_back(cs);
  }
  s.log = engine::Log::Lines();
  s.effects = ReadEffectsState();
  s.audio = ReadAudioState();
  return s;
}

BoardState LevelSession::State() const {
  std::vector<std::pair<std::string, const Geometry::Circle*>> circles;
  // Follows the level data's order, so the circles are listed the same way in every state of a
  // level.
  for (const auto& data : level_.circles) circles.push_back({data.name, FindCircle(data.name)});
  return ReadBoardState(engine_->FrameCount(), circles);
}

bool LevelSession::Screenshot(const std::string& path) {
  engine::RenderBackend* r = engine_->Renderer();
  // The Null backend is refused even if it offers a renderer, so the caller gets false and not an
  // empty picture.
  if (!r || options_.backend == engine::EngineConfig::Backend::Null) return false;
  // Drawn afresh so that the PNG shows the board as it is now, after the last frame run.
  engine_->Draw();
  return r->SavePNG(path);
}
