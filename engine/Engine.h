// The engine: owns scenes, objects, components, routines, input, drawing and
// physics, and runs one frame at a time so that a browser or a test can drive it.
//
// Frame order of RunFrame(dt):
//   1. input poll
//   2. physics steps at a fixed 50 Hz, each with OnFixedUpdate first
//   3. OnStart for components that have not started
//   4. OnUpdate
//   5. routines waiting for seconds, a frame or a condition
//   6. OnLateUpdate
//   7. draw (when a renderer exists): cameras, then full-screen images
//   8. OnPostRender
//   9. end-of-frame routines
//  10. audio: volumes reach the mixer, finished sounds are retired
//  11. deferred destroys, then scene unloads, then scene loads
// Components are called in creation order within each step.
#pragma once
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"

namespace engine {

class AudioSystem;
class RenderBackend;
class PhysicsWorld;
class Camera;

struct EngineConfig {
  enum class Backend { Window, Offscreen, Null };
  Backend backend = Backend::Null;
  int width = 540;
  int height = 960;
  std::string title = "Kaveli";
  /// Frame time of Tick() for reproducible runs; 0 takes real time.
  float fixedFrameTime = 1.0f / 60.0f;
  /// Sound through the audio device (falling back to silence when none opens);
  /// false keeps the null audio backend of headless runs.
  bool audioDevice = false;
  /// Seed of the engine's random generator (engine/Random.h).
  std::uint64_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine being run (the last one made); null when there is none.
  static Engine* Current();

  // ---- frames
  void RunFrame(float dt);
  /// Polls the platform, runs one frame with the configured or real frame time
  /// and paces to the target frame rate; false once a quit was requested.
  bool Tick();
  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }
  /// The frame time; inside OnFixedUpdate, the physics step.
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  double Time() const { return time_; }
  long long FrameCount() const { return frameCount_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// App paused (window lost focus or was minimised); components hear OnPause.
  /// While paused Tick() draws without running frames, and a click or touch
  /// resumes (the click itself goes nowhere).
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // ---- objects
  /// New object at the root of scene (the active scene if null).
  SceneObject* CreateObject(const std::string& name, Scene* scene = nullptr);
  /// A copy of a registered template; null (and an error logged) if unknown.
  SceneObject* Instantiate(const std::string& templateName, Scene* scene = nullptr, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const Template& t, Scene* scene = nullptr, SceneObject* parent = nullptr) {
    return Instantiate(t.name, scene, parent);
  }
  /// Marks for destruction at the end of the frame (children too).
  void Destroy(SceneObject* obj);
  void Destroy(Component* c);
  /// First active object with that name in any loaded scene.
  SceneObject* Find(const std::string& name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    const auto& found = Matches<T>(includeInactive);
    return found.empty() ? nullptr : Cast<T>(found.front());
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    const auto& found = Matches<T>(includeInactive);
    std::vector<T*> out;
    out.reserve(found.size());
    for (auto* c : found) out.push_back(Cast<T>(c));
    return out;
  }

  /// Objects made while a scope is open start together when it closes, so that
  /// builders can set fields before OnCreate runs (as authored data would be).
  class BuildScope {
   public:
    explicit BuildScope(Engine& e) : e_(e) { ++e_.buildDepth_; }
    ~BuildScope() { e_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& e_;
  };

  // ---- scenes
  SceneList& Scenes() { return sceneList_; }
  Templates& GetTemplates() { return templates_; }
  /// Queues a load for the end of the frame.
  AsyncOp LoadScene(int number, LoadSceneMode mode);
  AsyncOp LoadScene(const std::string& name, LoadSceneMode mode);
  /// Loads at once (start-up, tools).
  Scene* LoadSceneNow(int number, LoadSceneMode mode);
  Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode);
  /// Unloads this very scene instance at the end of the frame.
  AsyncOp UnloadSceneAsync(Scene* scene);
  std::vector<Scene*> LoadedScenes() const;
  Scene* ActiveScene() const;
  void SetActiveScene(Scene* scene);
  /// First loaded instance with this number or name.
  Scene* SceneByNumber(int number) const;
  Scene* SceneByName(const std::string& name) const;
  void DontDestroyOnLoad(SceneObject* obj);
  void MoveObjectToScene(SceneObject* obj, Scene* scene);
  Event<Scene*, LoadSceneMode> SceneLoaded;

  // ---- state kept with this engine
  /// The object of type T kept with this engine: made on first use, gone with
  /// the engine. The game keeps one running game's state here, so a new game
  /// (a new engine) starts clean and two engines in one process share nothing.
  template <class T>
  std::shared_ptr<T> Kept() {
    return std::static_pointer_cast<T>(KeptSlot<T>());
  }
  /// The same without sharing it: no reference count changes (for per-frame reads).
  template <class T>
  T& Keep() {
    return *static_cast<T*>(KeptSlot<T>().get());
  }

  // ---- services
  InputState& GetInput() { return input_; }
  void QueueInput(const InputEvent& e) { input_.Queue(e); }
  /// What takes the frame's touches first (the interface event system of
  /// engine/ui/ installs itself here), or null.
  TouchRouter* GetTouchRouter() { return touchRouter_.get(); }
  void SetTouchRouter(std::unique_ptr<TouchRouter> router) { touchRouter_ = std::move(router); }
  RenderBackend* Renderer() const { return renderer_.get(); }
  /// Draws with a backend made elsewhere from now on (a test's stand-in for a window).
  void UseRenderer(std::unique_ptr<RenderBackend> renderer);
  PhysicsWorld& Physics() { return *physics_; }
  RoutineScheduler& Routines() { return routines_; }
  AudioSystem& Sounds() { return *audio_; }
  Random::Generator& Rng() { return rng_; }
  /// Screen size in pixels: the renderer's drawable size, or the configured one.
  Vec2 ScreenSize() const;
  void SetScreenSize(int width, int height);
  const EngineConfig& Config() const { return config_; }
  /// Cameras that draw, in depth order.
  std::vector<Camera*> ActiveCameras() const;
  /// Draws a frame now without running components (screenshots of a still board).
  void Draw();

 private:
  friend class SceneObject;
  friend class Component;
  void Register(Component* c);
  void EndBuild();
  void DrawFullScreenImages();
  void RefreshActivation(SceneObject* obj);
  void RefreshActivation(Component* c);
  void RunDeferred();
  void DestroyNow(SceneObject* obj);
  void DestroyComponentNow(Component* c);
  Scene* BuildScene(int number, const std::string& name, const SceneList::Entry& entry, LoadSceneMode mode);
  void UnloadNow(Scene* scene);
  void PollPlatform();
  void StepPhysics(float dt);
  template <class F>
  void ForEachComponent(F f);
  // The frame's passes over the components, each in creation order: the
  // components that may still have something to do in that pass are listed by
  // their place in components_, again after any change to which components
  // exist or are active, or once one turned out to have nothing in that hook.
  enum Pass { kStartPass, kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kPostRenderPass, kPassCount };
  struct PassList {
    unsigned long long generation = 0, idleMarks = 0;
    std::vector<size_t> at;
  };
  PassList passes_[kPassCount];
  unsigned long long idleMarks_ = 0;
  void HookWentIdle() { ++idleMarks_; }
  template <class F>
  void RunPass(Pass pass, F f);

  // Lookups by type run every frame (physics, drawing), so their answers are
  // kept until something changes who would be found.
  template <class T>
  static T* Cast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  struct TypeMatches {
    unsigned long long generation = 0;
    bool hasActive = false, hasAll = false;
    std::vector<Component*> active, all;
    // Whether a component of each dynamic type seen is a T: the answer of a
    // dynamic_cast, which depends on the type alone, asked once per type.
    std::unordered_map<const std::type_info*, bool> isA;
  };
  template <class T>
  const std::vector<Component*>& Matches(bool includeInactive) const {
    // By the type's number (KeptIndex, below), not its hashed name.
    const size_t at = KeptIndex<T>();
    if (at >= typeMatches_.size()) typeMatches_.resize(at + 1);
    if (!typeMatches_[at]) typeMatches_[at] = std::make_unique<TypeMatches>();
    TypeMatches& m = *typeMatches_[at];
    if (m.generation != generation_) {
      m.generation = generation_;
      m.hasActive = m.hasAll = false;
      m.active.clear();
      m.all.clear();
    }
    bool& has = includeInactive ? m.hasAll : m.hasActive;
    std::vector<Component*>& list = includeInactive ? m.all : m.active;
    if (!has) {
      for (auto* c : components_) {
        if (!c || c->destroyed_) continue;
        auto found = m.isA.find(&typeid(*c));
        if (found == m.isA.end()) found = m.isA.emplace(&typeid(*c), dynamic_cast<T*>(c) != nullptr).first;
        if (found->second && (includeInactive || c->IsActiveAndEnabled())) list.push_back(c);
      }
      has = true;
    }
    return list;
  }
  /// Bumped by every change to which components exist or are active and enabled.
  void Changed() { ++generation_; }
  unsigned long long generation_ = 1;
  // By KeptIndex; each entry stays where it is while the table grows.
  mutable std::vector<std::unique_ptr<TypeMatches>> typeMatches_;
  // Kept objects by a small number each type draws once per process: the
  // singletons' static names read through here, many times a frame.
  std::vector<std::shared_ptr<void>> kept_;
  static std::size_t NextKeptIndex();
  template <class T>
  static std::size_t KeptIndex() {
    static const std::size_t index = NextKeptIndex();
    return index;
  }
  template <class T>
  std::shared_ptr<void>& KeptSlot() {
    const std::size_t index = KeptIndex<T>();
    if (index >= kept_.size()) kept_.resize(index + 1);
    std::shared_ptr<void>& slot = kept_[index];
    if (!slot) slot = std::make_shared<T>();
    return slot;
  }

  EngineConfig config_;
  SceneList sceneList_;
  Templates templates_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* keptScene_ = nullptr;
  std::vector<Component*> components_;
  std::vector<Component*> pending_;
  int buildDepth_ = 0;
  // Weak: a queued object may be freed with its parent or scene first, and its
  // address reused by a new one.
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  struct PendingLoad {
    int number;
    std::string name;
    LoadSceneMode mode;
    AsyncOp op;
  };
  std::vector<PendingLoad> loadQueue_;
  std::vector<std::pair<Ref<Scene>, AsyncOp>> unloadQueue_;
  RoutineScheduler routines_;
  InputState input_;
  std::unique_ptr<TouchRouter> touchRouter_;
  std::unique_ptr<RenderBackend> renderer_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
  Random::Generator rng_;
  float deltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float physicsAccumulator_ = 0;
  double time_ = 0;
  long long frameCount_ = 0;
  int targetFrameRate_ = 60;
  bool quit_ = false;
  bool paused_ = false;
  bool inFixedStep_ = false;
  double lastTickSeconds_ = -1;
};

}  // namespace engine
