// One running game's level flags: what the level controller, the win
// sequence, the board's hooks and the interface read of the game being
// played. It is kept with the engine of that game (engine::Engine::Kept), so
// a new game starts with a fresh one, resetting is one assignment
// (`GameRun::Current() = GameRun()`), and two games in one process (tests, the
// checker, an editor's play-test) share none of it.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/Object.h"

class BaseSceneController;
namespace engine {
class SceneObject;
}

/// An atomic that copies by value, so the run can be assigned whole.
template <class T>
struct CopyableAtomic : std::atomic<T> {
  CopyableAtomic(T v = T()) : std::atomic<T>(v) {}
  CopyableAtomic(const CopyableAtomic& o) : std::atomic<T>(o.load()) {}
  CopyableAtomic& operator=(const CopyableAtomic& o) {
    this->store(o.load());
    return *this;
  }
  using std::atomic<T>::operator=;
};

struct GameRun {
  /// The level controller of scene 0, or none (a level played by itself).
  engine::Ref<BaseSceneController> controller;
  /// Sparkles of the last win.
  engine::Ref<engine::SceneObject> sparkles;
  bool isGameWin = false;
  bool isFirstOpening = false;
  bool levelLoading = false;
  /// With no level controller, what finishing a level does instead of loading
  /// the next scene of the list (a level session moves on to its next level).
  std::function<void()> levelFinishedAlone;
  /// A scene to start on by name (a whole-game run's --scene); empty starts on the level to resume.
  std::string startScene;
  bool soundMute = false;
  bool isNoAdsOpen = false;
  bool isNoHintsOpen = false;
  bool isAsyncOpen = false;
  bool isHintTutorialActive = false;
  /// Written once by the analytics check, which may finish on another thread.
  CopyableAtomic<bool> analyticsReady{false};
  /// An unavailable analytics status waiting to be logged on the main thread; -1 none.
  CopyableAtomic<int> analyticsFailure{-1};

  /// The run of the engine now running; with no engine, a spare run of the process.
  static GameRun& Current();
  /// The same, shared: an answer from another thread writes it only while it lives.
  static std::shared_ptr<GameRun> CurrentShared();
};

/// A flag of the running game under a static name: reads and writes go to
/// GameRun::Current(), so code written against the static keeps working.
template <bool GameRun::*Field>
struct RunFlag {
  operator bool() const { return GameRun::Current().*Field; }
  RunFlag& operator=(bool v) {
    GameRun::Current().*Field = v;
    return *this;
  }
  RunFlag& operator=(const RunFlag& o) { return *this = static_cast<bool>(o); }
};

/// An atomic flag of the running game under a static name.
template <CopyableAtomic<bool> GameRun::*Field>
struct RunAtomicFlag {
  operator bool() const { return (GameRun::Current().*Field).load(); }
  bool load() const { return (GameRun::Current().*Field).load(); }
  RunAtomicFlag& operator=(bool v) {
    (GameRun::Current().*Field).store(v);
    return *this;
  }
};

/// A weak reference of the running game under a static name.
template <class T, engine::Ref<T> GameRun::*Field>
struct RunRef {
  engine::Ref<T>& Get() const { return GameRun::Current().*Field; }
  T* get() const { return Get().get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  operator engine::Ref<T>() const { return Get(); }
  RunRef& operator=(T* p) {
    Get() = engine::Ref<T>(p);
    return *this;
  }
  RunRef& operator=(std::nullptr_t) {
    Get() = engine::Ref<T>();
    return *this;
  }
  RunRef& operator=(const engine::Ref<T>& r) {
    Get() = r;
    return *this;
  }
};
