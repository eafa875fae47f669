// The whole game run headless: the engine, the save store in a data folder,
// the game's scene list with scene 0 loaded exactly as the game starts, and
// input through the engine's own path (mouse events in screen pixels, world
// points converted through the main camera of whichever level is current).
// Tests and the command line drive whole-game runs through this.
//
// One session at a time per process: the store and the level controller's
// flags are process-wide, and a new session resets them as a new start would.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/LevelSession.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "flow/GamePrefs.h"
#include "levels/LevelData.h"
#include "services/GameServicesClient.h"

class Pointer;

/// How the session runs.
struct GameSessionOptions : SessionEngineOptions {
  /// Folder of the save store; empty keeps the store in memory only.
  std::string dataDir;
  /// The levels in play order; empty reads assets/levels.
  std::vector<LevelData> levels;
  /// The scene to start on by name; empty starts on the level to resume.
  std::string startScene;
  /// A share code to open at start (the browser page's `#level=CODE`): its board
  /// is played at once, with the editor behind it; a bad code opens the editor
  /// with the code's fault as its message.
  std::string levelCode;
  /// The analytics logger's start-up check answers "available"; false makes it fail.
  bool analyticsAvailable = true;
  /// How a sign-in to the local game services ends, and how long it takes.
  SignInMode signIn = SignInMode::Ok;
  float signInDelay = LocalGameServices::kDefaultSignInDelay;
};

/// The game after the last frame.
struct GameState {
  /// The level controller's current level number (-1 before the first swap).
  int level = -1;
  /// Numbers of the loaded scenes in load order (-1 for scenes known by name only).
  std::vector<int> scenes;
  std::vector<std::string> sceneNames;
  /// The level controller's process-wide flags, by name, in declaration order.
  std::vector<std::pair<std::string, bool>> flags;
  /// Every key of the save store's table with its value.
  std::vector<PrefValue> keys;
  /// The current level's board.
  BoardState board;
  /// The current level's hints.
  struct Hints {
    /// Hint lines revealed and the level's hint lines in all.
    int shown = 0, total = 0;
    int usedThisLevel = 0;
    float timeUntilFirstHint = 0;
    bool tutorialActive = false;
  } hints;

  bool Flag(const std::string& name) const;
  /// A key's value as a number (floats as they are); 0 for an unknown key.
  double Key(const std::string& name) const;
};

class GameSession {
 public:
  using Phase = LevelSession::Phase;

  explicit GameSession(GameSessionOptions options = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  /// False when the levels could not be read or the store could not be opened.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  void RunFrame();
  void RunFrames(int n);
  /// Runs whole frames until at least s seconds of frame time have passed.
  void RunSeconds(float s);
  /// Runs frames until pred() holds (checked after each frame); false if maxFrames ran out first.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames);

  /// Queues a touch for the next frame at a world point of the current view.
  void Touch(Phase phase, engine::Vec2 world);
  void TouchScreen(Phase phase, engine::Vec2 screenPx);
  /// Down, one frame, up, one frame.
  void Tap(engine::Vec2 world);
  void TapScreen(engine::Vec2 screenPx);
  /// Queues a key for the next frame ("S", "D", "Escape", ...).
  void Key(const std::string& name, bool down);
  /// Presses and releases a key over two frames.
  void TapKey(const std::string& name);
  /// Plays a drag now, as LevelSession::Drag does.
  void Drag(const std::vector<engine::Vec2>& points, float stepWorldUnits);
  /// Changes the screen size, as a turned phone or a resized window does.
  void SetScreenSize(int width, int height);

  GameState State() const;
  /// The "services" block of the state file: sign-in, achievements, leaderboards, adverts, reminders.
  std::string ServicesJson() const;
  /// The state as JSON: level, scenes, flags, keys, services, analytics and the board.
  std::string StateJson() const;
  /// Draws the frame now and writes it as a PNG; false with the null backend or on failure.
  bool Screenshot(const std::string& path);

  engine::Engine& Engine() { return *engine_; }
  /// The current level's pointer, once it has been brought in.
  Pointer* GetPointer() const;
  const std::vector<LevelData>& Levels() const { return levels_; }
  engine::Vec2 WorldToScreen(engine::Vec2 world) const;
  engine::Vec2 ScreenToWorld(engine::Vec2 screenPx) const;

 private:
  GameSessionOptions options_;
  std::vector<LevelData> levels_;
  std::unique_ptr<engine::Engine> engine_;
  std::string error_;
};
