// A level played without the level controller: the engine, the board's
// templates, a support scene (main camera, asset registry, input handler) and
// the level scene loaded beside it. The headless command line and the scenario
// tests drive the board through this, with input that takes the engine's whole
// input path (mouse events in screen pixels).
#pragma once
#include "app/EffectsState.h"
#include "app/SessionInput.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cstdint>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "levels/LevelData.h"

class LevelByItselfInterface;
class Pointer;
namespace Geometry {
class Circle;
}

/// How a session's engine runs, a level's or the whole game's.
struct SessionEngineOptions {
  engine::EngineConfig::Backend backend = engine::EngineConfig::Backend::Null;
  int width = 540;
  int height = 960;
  /// Seconds per RunFrame().
  float frameTime = 1.0f / 60.0f;
  /// Start with an empty log, so the state reports only this run's lines.
  bool clearLog = true;
  /// Sound through the audio device; false keeps the silent null backend.
  bool audioDevice = false;
  /// Seed of the engine's random generator.
  std::uint64_t seed = 1;

  engine::EngineConfig Config() const;
};

/// The top bar's words for a level played with the game's look.
struct LevelCaption {
  /// The small words ("LEVEL"); empty shows none.
  std::string caption;
  /// The big words under them ("14 / 60").
  std::string text;
};

struct LevelSessionOptions : SessionEngineOptions {
  /// The level a tap after a win moves on to, given the one won; unset plays
  /// the same level again.
  std::function<LevelData(const LevelData& won)> nextLevel;
  /// The game's look, as a player sees a level: the background gradient, the
  /// glow (unless the stored frame-rate decision switched it off), the top bar
  /// with the level's caption, the rope-length meter, Restart and Hint, and
  /// "Tap to continue" after a win. Off, the board is bare (tests, tools).
  bool gameLook = false;
  /// With the game's look: the top bar's words for each level played; unset
  /// shows the level's title alone.
  std::function<LevelCaption(const LevelData&)> caption;
};

/// One circle as the state reports it.
struct CircleState {
  std::string name;
  bool used = false;
  bool clockwise = true;
  /// Names; empty for none.
  std::string previous;
  std::string next;
};

/// Sound as the state file reports it.
struct AudioState {
  /// Every sound started this run, in start order.
  std::vector<engine::PlayedSound> sounds;
  /// The music playing now (its file name); empty for none.
  std::string musicClip;
  /// The music source's volume; 0 while the source is muted.
  float musicVolume = 0;
  /// The level controller's mute flag (false without a controller).
  bool muted = false;
};

/// The sounds of the running engine, its music and the mute flag.
AudioState ReadAudioState();

/// The board after the last frame.
/// What the win of the level being played earned (WinSequence::LastWin).
struct WinState {
  int stars = 0;
  int best = 0;
  float ropeLength = 0;
  /// Not above 0 when the level has none.
  float par = -1;
};

struct BoardState {
  long long frame = 0;
  bool won = false;
  /// Set once the level is won.
  std::optional<WinState> win;
  int attachCount = 0;
  int detachCount = 0;
  /// Names; empty when there is no pointer.
  std::string first;
  std::string current;
  /// The rope's free end (the pointer's handle).
  float ropeEndX = 0;
  float ropeEndY = 0;
  /// Key S's solver: running, the states it expanded, and "won", "none" or
  /// empty (not run, running, or stopped at its budget).
  bool searchRunning = false;
  long long searchNodes = 0;
  std::string searchResult;
  /// In file order.
  std::vector<CircleState> circles;
  std::vector<engine::LogLine> log;
  /// What the effects show (the running engine's).
  EffectsState effects;
  AudioState audio;
};

namespace Geometry {
class Circle;
}

/// The board as the state file reports it: the running pointer's counters,
/// circles and rope end, then each named circle in the order given (a circle
/// that is missing reports its name only), and the log.
BoardState ReadBoardState(long long frame, const std::vector<std::pair<std::string, const Geometry::Circle*>>& circles);

class LevelSession {
 public:
  using Phase = SessionPhase;

  explicit LevelSession(const LevelData& level, LevelSessionOptions options = {});
  ~LevelSession();
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  void RunFrame();
  void RunFrames(int n);

  /// Queues a touch for the next frame, at a world point (converted through the main camera).
  void Touch(Phase phase, engine::Vec2 world);
  /// Queues a touch for the next frame, in screen pixels (y up).
  void TouchScreen(Phase phase, engine::Vec2 screenPx);
  /// Queues a key press or release for the next frame ("S", "D", ...).
  void Key(const std::string& name, bool down);
  /// Presses and releases a key over two frames.
  void TapKey(const std::string& name);
  /// Plays a drag now: down at the first point and one frame, then moves of at most
  /// stepWorldUnits along the polyline (one frame each), then up and one frame.
  void Drag(const std::vector<engine::Vec2>& points, float stepWorldUnits);

  BoardState State() const;
  /// Draws the board now and writes it as a PNG; false with the null backend or on failure.
  bool Screenshot(const std::string& path);

  engine::Engine& Engine() { return *engine_; }
  /// The level's pointer once the level scene has brought it in (after the first frame).
  Pointer* GetPointer() const;
  /// A circle of the level by name, or null.
  Geometry::Circle* FindCircle(const std::string& name) const;
  engine::Vec2 WorldToScreen(engine::Vec2 world) const;
  engine::Vec2 ScreenToWorld(engine::Vec2 screenPx) const;
  const LevelData& Level() const { return level_; }
  /// Levels played so far, this one included (1 until a win moved on).
  int LevelsStarted() const { return levelsStarted_; }

 private:
  /// The tap after a win: the next level's scene replaces the won one.
  void MoveOn();
  void ShowLevelCamera();
  /// With the game's look: the level scene's camera gets the background and
  /// the glow, the top bar the level's words.
  void DressLevel(engine::Scene* level);
  int levelsStarted_ = 1;
  bool movingOn_ = false;
  std::string pendingScene_;
  engine::Event<engine::Scene*, engine::LoadSceneMode>::Id loadedId_{};
  LevelData level_;
  LevelSessionOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Scene* levelScene_ = nullptr;
  engine::Ref<LevelByItselfInterface> interface_;
};
