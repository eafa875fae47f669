/*
 * Drives a running game: Tick polls the platform, picks a frame time and calls RunFrame, which
 * takes input, physics, component hooks, drawing and audio through one fixed order. Components
 * enter through Register, and RefreshActivation fires their creation and enable hooks. Each hook
 * pass walks a cached list of positions in components_, so a destroyed component leaves a null
 * slot until RunDeferred compacts the list at the end of the frame. Destroy, LoadScene and
 * UnloadSceneAsync only queue their work for that same point; the variants ending in Now act at
 * once.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/AudioSystem.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/PhysicsComponents.h"
#include "engine/RenderBackend.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double RoutineClockTime() { return g_current ? g_current->Time() : 0.0; }
long long RoutineClockFrame() { return g_current ? g_current->FrameCount() : 0; }

Engine::Engine(EngineConfig config) : config_(std::move(config)), rng_(config_.seed) {
  // Set before the subsystems exist, so whatever they call while being built already finds this
  // engine.
  g_current = this;
  physics_ = std::make_unique<PhysicsWorld>();
  audio_ = std::make_unique<AudioSystem>(*this, config_.audioDevice);
  switch (config_.backend) {
    case EngineConfig::Backend::Window:
      renderer_ = CreateWindowBackend(config_.width, config_.height, config_.title);
      if (!renderer_) {
        Log::Error("No window could be opened; drawing offscreen instead");
        renderer_ = CreateOffscreenBackend(config_.width, config_.height);
      }
      break;
    case EngineConfig::Backend::Offscreen:
      renderer_ = CreateOffscreenBackend(config_.width, config_.height);
      break;
    case EngineConfig::Backend::Null:
      renderer_ = CreateNullBackend(config_.width, config_.height);
      break;
  }
}

Engine::~Engine() {
  // Teardown hooks (OnDisable, OnDestroy) ask for the engine through Current().
  Engine* previous = g_current == this ? nullptr : g_current;
  g_current = this;
  // Routines go before the objects they work on; the second Clear takes those that teardown hooks
  // started while the scenes unloaded.
  routines_.Clear();
  while (!scenes_.empty()) UnloadNow(scenes_.back().get());
  routines_.Clear();
  renderer_.reset();
  physics_.reset();
  audio_.reset();
  g_current = previous;
}

Engine* Engine::Current() { return g_current; }

std::size_t Engine::NextKeptIndex() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

// ---------------------------------------------------------------- components

void Engine::Register(Component* c) {
  Changed();
  components_.push_back(c);
  // During a build the component only waits in pending_, so its hooks run once the builder has
  // finished the whole tree. Otherwise they run before Register returns.
  if (buildDepth_ > 0) {
    c->pending_ = true;
    pending_.push_back(c);
  } else {
    RefreshActivation(c);
  }
}

void Engine::EndBuild() {
  // Only the outermost build releases the list: an Instantiate inside a scene builder takes the
  // depth from 2 to 1, and its components wait with the scene's.
  if (--buildDepth_ > 0) return;
  auto pending = std::move(pending_);
  pending_.clear();
  // Every flag drops before the first hook runs, so a hook can switch on a later component of the
  // batch at once; created_ and enableCalled_ then keep the loop from running its hooks twice.
  for (auto* c : pending) c->pending_ = false;
  Ref<Component> guard;
  for (auto* c : pending) {
    // A hook earlier in the list may have destroyed this one outright (scene unload).
    if (std::find(components_.begin(), components_.end(), c) == components_.end()) continue;
    RefreshActivation(c);
  }
}

// Brings the hooks in line with the present state; a call with nothing changed runs none. OnCreate
// comes once, when the object is first active in the hierarchy, even if the component itself is
// disabled. OnEnable and OnDisable then alternate.
void Engine::RefreshActivation(Component* c) {
  Changed();
  if (c->destroyed_ || c->pending_) return;
  bool active = c->owner_->ActiveInHierarchy();
  if (active && !c->created_) {
    // Set before the call, so that a refresh from inside OnCreate does not run it again.
    c->created_ = true;
    c->OnCreate();
    if (c->destroyed_) return;
  }
  if (!c->created_) return;
  // enabled_ is read after OnCreate: a component that disables itself there gets no OnEnable.
  bool want = active && c->enabled_;
  if (want && !c->enableCalled_) {
    c->enableCalled_ = true;
    c->OnEnable();
  } else if (!want && c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  // Disabling the component alone leaves its routines running; here only an inactive object ends
  // them.
  if (!active) routines_.StopAllOf(c);
}

void Engine::RefreshActivation(SceneObject* obj) {
  // Copy: hooks may add components.
  std::vector<Component*> comps;
  for (auto& c : obj->components_) comps.push_back(c.get());
  for (auto* c : comps) RefreshActivation(c);
  auto children = obj->children_;
  for (auto* ch : children) RefreshActivation(ch);
}

template <class F>
void Engine::ForEachComponent(F f) {
  size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c || c->destroyed_ || c->pending_ || !c->enableCalled_) continue;
    f(c);
  }
}

// Runs f on the components listed for a pass, leaving out those whose hook is marked idle. One
// that overrides only OnUpdate has the marks 2 + 4 + 8 = 14 after its first calls, so it stays
// listed for updates and drops out of the other three passes.
template <class F>
void Engine::RunPass(Pass pass, F f) {
  // Indexed by Pass, so the order must follow that enum. The 0 entry masks nothing, as OnStart has
  // no idle mark.
  static constexpr unsigned char kIdleBit[kPassCount] = {0, Component::kIdleFixedUpdate, Component::kIdleUpdate,
                                                         Component::kIdleLateUpdate, Component::kIdlePostRender};
  PassList& list = passes_[pass];
  const unsigned char bit = kIdleBit[pass];
  if (list.generation != generation_ || list.idleMarks != idleMarks_) {
    list.at.clear();
    for (size_t i = 0; i < components_.size(); ++i) {
      const Component* c = components_[i];
      // Whether it is switched on (it may be switched on later) is checked as the pass runs.
      if (c && !c->destroyed_ && (pass == kStartPass ? !c->started_ : !(c->idleHooks_ & bit))) list.at.push_back(i);
    }
    // Stamped before any hook runs, so a change made during this pass still shows as a difference
    // at its next run.
    list.generation = generation_;
    list.idleMarks = idleMarks_;
  }
  // Components made during the pass come after every listed one, as they would
  // in components_; a slot emptied during it reads as null.
  for (size_t k = 0; k < list.at.size(); ++k) {
    Component* c = components_[list.at[k]];
    if (!c || c->destroyed_ || c->pending_ || !c->enableCalled_ || (c->idleHooks_ & bit)) continue;
    f(c);
  }
}

// ---------------------------------------------------------------- frames

void Engine::RunFrame(float dt) {
  g_current = this;
  deltaTime_ = dt;
  time_ += dt;
  ++frameCount_;

  input_.Poll();
  if (touchRouter_) touchRouter_->ProcessFrame();
  // Physics comes before the start pass, so a component gets its first OnFixedUpdate no sooner
  // than the frame after its OnStart.
  StepPhysics(dt);
  // A component created during this pass starts next frame; until then the started_ tests keep the
  // later hooks from it.
  RunPass(kStartPass, [](Component* c) {
    if (!c->started_) {
      c->started_ = true;
      c->OnStart();
    }
  });
  RunPass(kUpdatePass, [](Component* c) {
    if (c->started_) c->OnUpdate();
  });
  routines_.RunUpdatePhase();
  RunPass(kLateUpdatePass, [](Component* c) {
    if (c->started_) c->OnLateUpdate();
  });
  Draw();
  RunPass(kPostRenderPass, [](Component* c) {
    if (c->started_) c->OnPostRender();
  });
  routines_.RunEndOfFramePhase();
  audio_->EndFrame();
  RunDeferred();
}

void Engine::StepPhysics(float dt) {
  // Frame time is spent in whole fixed steps and the rest carried over: with steps of 0.02, a
  // frame of 0.05 runs two and leaves 0.01.
  physicsAccumulator_ += dt;
  // Never spiral: at most a quarter second of physics per frame.
  physicsAccumulator_ = std::min(physicsAccumulator_, 0.25f);
  // The slack lets a sum that rounding left just short of a step still count as one.
  while (physicsAccumulator_ + 1e-6f >= fixedDeltaTime_) {
    physicsAccumulator_ -= fixedDeltaTime_;
    inFixedStep_ = true;
    RunPass(kFixedUpdatePass, [](Component* c) {
      if (c->started_) c->OnFixedUpdate();
    });
    inFixedStep_ = false;
    PhysicsSync::BeforeStep(*this);
    physics_->Step(fixedDeltaTime_);
    PhysicsSync::AfterStep(*this);
  }
}

bool Engine::Tick() {
  PollPlatform();
  double now = NowSeconds();
  float dt = config_.fixedFrameTime;
  if (dt <= 0) {
    // The first tick has nothing to measure from and counts as 1/60 s; a later stall of 3 s is cut
    // to 0.1 s by the clamp.
    dt = lastTickSeconds_ < 0 ? 1.0f / 60.0f : static_cast<float>(now - lastTickSeconds_);
    dt = std::clamp(dt, 0.0f, 0.1f);
  }
  // Stamped even while paused, so the pause does not arrive as one long frame on resuming.
  lastTickSeconds_ = now;
  // While paused nothing runs, but the frame is still drawn so the pause screen shows.
  if (!paused_) RunFrame(dt);
  else Draw();
#ifndef __EMSCRIPTEN__
  // The browser paces frames itself; sleeping there would only block its thread.
  if (config_.backend == EngineConfig::Backend::Window && targetFrameRate_ > 0) {
    // At a target of 50 a frame has 20 ms; if 6 were spent since now was read, the thread sleeps
    // 14.
    double frame = 1.0 / targetFrameRate_;
    double spent = NowSeconds() - now;
    if (spent < frame) std::this_thread::sleep_for(std::chrono::duration<double>(frame - spent));
  }
#endif
  return !quit_;
}

void Engine::PollPlatform() {
  if (!renderer_) return;
  PlatformEvent e;
  float h = ScreenSize().y;
  while (renderer_->PollEvent(e)) {
    // The platform counts y down from the top, the engine up from the bottom: at height 600, 100
    // becomes 500.
    Vec2 p{e.posPx.x, h - e.posPx.y};
    using T = PlatformEvent::Type;
    switch (e.type) {
      case T::Quit: RequestQuit(); break;
      case T::FocusLost:
      case T::Minimized: SetPaused(true); break;
      case T::FocusGained:
      case T::Restored: SetPaused(false); break;
      case T::Resized: break;
      case T::MouseDown:
        // A click on the paused game resumes it and goes no further.
        if (paused_) SetPaused(false);
        else input_.Queue({InputEvent::Type::MouseDown, p, 0, {}});
        break;
      case T::MouseUp: input_.Queue({InputEvent::Type::MouseUp, p, 0, {}}); break;
      case T::MouseMove: input_.Queue({InputEvent::Type::MouseMove, p, 0, {}}); break;
      case T::TouchDown:
        if (paused_) SetPaused(false);
        else input_.Queue({InputEvent::Type::TouchDown, p, e.touchId, {}});
        break;
      case T::TouchMove: input_.Queue({InputEvent::Type::TouchMove, p, e.touchId, {}}); break;
      case T::TouchUp: input_.Queue({InputEvent::Type::TouchUp, p, e.touchId, {}}); break;
      case T::KeyDown: input_.Queue({InputEvent::Type::KeyDown, p, 0, e.key}); break;
      case T::KeyUp: input_.Queue({InputEvent::Type::KeyUp, p, 0, e.key}); break;
    }
  }
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  audio_->Pause(paused);
  // Reaches enabled components even before their OnStart, unlike the update hooks.
  ForEachComponent([paused](Component* c) { c->OnPause(paused); });
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::CreateObject(const std::string& name, Scene* scene) {
  if (!scene) scene = ActiveScene();
  if (!scene) {
    // Objects made before any scene exists go into an untitled one.
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(-1, "Untitled")));
    scene = scenes_.back().get();
    scene->loaded_ = true;
    activeScene_ = scene;
  }
  scene->objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(this, scene, name)));
  return scene->objects_.back().get();
}

SceneObject* Engine::Instantiate(const std::string& templateName, Scene* scene, SceneObject* parent) {
  const auto* builder = templates_.Find(templateName);
  if (!builder) {
    Log::Error("Unknown template: " + templateName);
    return nullptr;
  }
  BuildScope scope(*this);
  SceneObject* root = CreateObject(templateName + "(Clone)", parent ? parent->GetScene() : scene);
  if (parent) root->SetParent(parent, false);
  (*builder)(*root);
  return root;
}

// Flags the whole subtree now, so Find skips it, but runs no hooks. The components' own flags stay
// clear, so they go on updating until the frame ends. Only the root is queued, since DestroyNow
// walks the tree again.
void Engine::Destroy(SceneObject* obj) {
  if (!obj || obj->destroyed_) return;
  std::vector<SceneObject*> stack{obj};
  while (!stack.empty()) {
    auto* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    for (auto* ch : o->children_) stack.push_back(ch);
  }
  destroyQueue_.push_back(obj);
}

// Sets no flag, so a component may be queued twice; the second entry reads as null in RunDeferred.
void Engine::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  componentDestroyQueue_.push_back(c);
}

// Runs the closing hooks, OnDisable before destroyed_ is set and OnDestroy after it, and drops the
// engine's pointers. The memory stays with the owner's components_, so freeing it is up to the
// caller.
void Engine::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  Changed();
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  c->destroyed_ = true;
  Changed();
  // A component that was never active got no OnCreate, so it gets no OnDestroy either.
  if (c->created_) c->OnDestroy();
  routines_.StopAllOf(c);
  for (auto& slot : components_)
    if (slot == c) slot = nullptr;
  pending_.erase(std::remove(pending_.begin(), pending_.end(), c), pending_.end());
}

void Engine::DestroyNow(SceneObject* obj) {
  // Hooks first, for the whole tree, then free the memory.
  std::vector<SceneObject*> tree{obj};
  for (size_t i = 0; i < tree.size(); ++i)
    for (auto* ch : tree[i]->children_) tree.push_back(ch);
  for (auto* o : tree) {
    o->destroyed_ = true;
    // By index: an OnDestroy may still add a component to its object.
    for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(o->components_[i].get());
  }
  // Unlinked only after the hooks, so they still see the object in its place.
  if (obj->parent_) {
    auto& sib = obj->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
    obj->parent_ = nullptr;
    SceneObject::HierarchyChanged();
  }
  for (auto* o : tree) {
    auto& list = o->scene_->objects_;
    auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
    if (it != list.end()) {
      std::unique_ptr<SceneObject> doomed = std::move(*it);
      list.erase(it);
      doomed->children_.clear();
    }
  }
}

SceneObject* Engine::Find(const std::string& name) const {
  for (auto& s : scenes_)
    for (auto& o : s->objects_)
      if (!o->destroyed_ && o->name_ == name && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

// ---------------------------------------------------------------- scenes

AsyncOp Engine::LoadScene(int number, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  // Checked at once, loaded at the end of the frame. An unknown number gives an operation already
  // done, so a caller waiting on isDone is not left hanging.
  if (!sceneList_.Find(number)) {
    Log::Error("Scene " + std::to_string(number) + " is not in the scene list");
    op->isDone = true;
    return op;
  }
  loadQueue_.push_back({number, {}, mode, op});
  return op;
}

AsyncOp Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!sceneList_.Find(name)) {
    Log::Error("Scene '" + name + "' is not in the scene list");
    op->isDone = true;
    return op;
  }
  loadQueue_.push_back({-1, name, mode, op});
  return op;
}

Scene* Engine::LoadSceneNow(int number, LoadSceneMode mode) {
  const auto* e = sceneList_.Find(number);
  if (!e) {
    Log::Error("Scene " + std::to_string(number) + " is not in the scene list");
    return nullptr;
  }
  return BuildScene(number, e->name, *e, mode);
}

Scene* Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  const auto* e = sceneList_.Find(name);
  if (!e) {
    Log::Error("Scene '" + name + "' is not in the scene list");
    return nullptr;
  }
  return BuildScene(sceneList_.NumberOf(name), e->name, *e, mode);
}

Scene* Engine::BuildScene(int number, const std::string& name, const SceneList::Entry& entry, LoadSceneMode mode) {
  auto builder = entry.builder;  // the list may change while building
  if (mode == LoadSceneMode::Single) {
    // Collected first, because UnloadNow erases from scenes_ while it works.
    std::vector<Scene*> old;
    for (auto& s : scenes_)
      if (s.get() != keptScene_) old.push_back(s.get());
    for (auto* s : old) UnloadNow(s);
  }
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(number, name)));
  Scene* scene = scenes_.back().get();
  scene->loaded_ = true;
  // An additive load takes over as active scene only when there is none but the kept one.
  if (!activeScene_ || activeScene_ == keptScene_ || mode == LoadSceneMode::Single) activeScene_ = scene;
  // Hooks that run as the build closes may unload this scene; the ref then reads null, no event is
  // raised and null is returned.
  Ref<Scene> alive(scene);
  {
    // The inner block closes the build before SceneLoaded, so listeners find the components
    // created and enabled, unless an outer build is still open.
    BuildScope scope(*this);
    if (builder) builder(*this, *scene);
  }
  if (alive) SceneLoaded.Raise(scene, mode);
  return alive.get();
}

AsyncOp Engine::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  if (!scene || scene->unloading_ || scene == keptScene_) {
    op->isDone = true;
    return op;
  }
  // From here SceneByNumber and SceneByName pass it over, though its objects run on until the
  // frame ends.
  scene->unloading_ = true;
  unloadQueue_.push_back({Ref<Scene>(scene), op});
  return op;
}

void Engine::UnloadNow(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
  if (it == scenes_.end()) return;
  scene->loaded_ = false;
  scene->unloading_ = true;
  // Starts again from the front each time, since hooks may add or remove objects. The front one
  // may be a child, so its root is sought and the whole tree goes at once.
  while (!scene->objects_.empty()) {
    SceneObject* root = scene->objects_.front().get();
    while (root->parent_) root = root->parent_;
    DestroyNow(root);
  }
  // Looked up again, as hooks may have changed scenes_ and left the old iterator invalid.
  it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
  std::unique_ptr<Scene> doomed = std::move(*it);
  scenes_.erase(it);
  if (keptScene_ == scene) keptScene_ = nullptr;
  if (activeScene_ == scene) {
    activeScene_ = nullptr;
    for (auto& s : scenes_)
      if (s.get() != keptScene_) { activeScene_ = s.get(); break; }
  }
}

void Engine::RunDeferred() {
  // Repeats because the hooks run here may queue further destroys; the queues are moved out so
  // that those do not disturb the loops.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c || c->destroyed_) continue;  // gone with its object already
      Ref<SceneObject> owner(c->owner_);
      DestroyComponentNow(c);
      if (!owner) continue;  // a hook unloaded its scene
      auto& list = owner->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
      ++owner->componentsVersion_;
    }
    // Objects already freed with a destroyed parent read as null.
    for (auto& r : objs)
      if (SceneObject* o = r.get()) DestroyNow(o);
  }
  auto unloads = std::move(unloadQueue_);
  unloadQueue_.clear();
  for (auto& [scene, op] : unloads) {
    // Null when a single-mode load already took the scene away.
    if (scene) UnloadNow(scene.get());
    op->progress = 1;
    op->isDone = true;
  }
  // Loads follow unloads, so one requested by an unload hook is still served now; one requested
  // during these loads waits for the next frame.
  auto loads = std::move(loadQueue_);
  loadQueue_.clear();
  for (auto& l : loads) {
    if (l.number >= 0)
      LoadSceneNow(l.number, l.mode);
    else
      LoadSceneNow(l.name, l.mode);
    l.op->progress = 1;
    l.op->isDone = true;
  }
  size_t before = components_.size();
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  // The passes list components by their place.
  if (components_.size() != before) Changed();
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s.get() != keptScene_ && s->loaded_) out.push_back(s.get());
  return out;
}

Scene* Engine::ActiveScene() const { return activeScene_; }
void Engine::SetActiveScene(Scene* scene) {
  if (scene && scene->loaded_) activeScene_ = scene;
}

Scene* Engine::SceneByNumber(int number) const {
  if (number < 0) return nullptr;  // -1 marks scenes outside the numbered list
  for (auto& s : scenes_)
    if (s->buildIndex_ == number && s.get() != keptScene_ && !s->unloading_) return s.get();
  return nullptr;
}

Scene* Engine::SceneByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name_ == name && s.get() != keptScene_ && !s->unloading_) return s.get();
  return nullptr;
}

void Engine::DontDestroyOnLoad(SceneObject* obj) {
  if (!obj) return;
  while (obj->parent_) obj = obj->parent_;
  // Made on first use. Single-mode loads and UnloadSceneAsync spare this scene, and the searches
  // by name or number pass it over.
  if (!keptScene_) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(-1, "DontDestroyOnLoad")));
    keptScene_ = scenes_.back().get();
    keptScene_->loaded_ = true;
  }
  MoveObjectToScene(obj, keptScene_);
}

void Engine::MoveObjectToScene(SceneObject* obj, Scene* scene) {
  if (!obj || !scene || obj->scene_ == scene) return;
  // A tree lives in one scene, so an object moving away from its parent's scene is cut loose
  // first.
  if (obj->parent_ && obj->parent_->scene_ != scene) {
    auto& sib = obj->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
    obj->parent_ = nullptr;
    SceneObject::HierarchyChanged();
  }
  std::vector<SceneObject*> tree{obj};
  for (size_t i = 0; i < tree.size(); ++i)
    for (auto* ch : tree[i]->children_) tree.push_back(ch);
  for (auto* o : tree) {
    auto& from = o->scene_->objects_;
    auto it = std::find_if(from.begin(), from.end(), [o](auto& p) { return p.get() == o; });
    if (it == from.end()) continue;
    scene->objects_.push_back(std::move(*it));
    from.erase(it);
    o->scene_ = scene;
  }
}

// ---------------------------------------------------------------- services


Vec2 Engine::ScreenSize() const {
  if (renderer_) return {static_cast<float>(renderer_->Width()), static_cast<float>(renderer_->Height())};
  return {static_cast<float>(config_.width), static_cast<float>(config_.height)};
}

void Engine::UseRenderer(std::unique_ptr<RenderBackend> renderer) { renderer_ = std::move(renderer); }

void Engine::SetScreenSize(int width, int height) {
  config_.width = width;
  config_.height = height;
  // Headless backends are made anew at the new size. A real window is left alone, and ScreenSize
  // goes on reporting its own.
  if (renderer_ && renderer_->IsHeadless()) {
    renderer_ = config_.backend == EngineConfig::Backend::Offscreen ? CreateOffscreenBackend(width, height)
                                                                    : CreateNullBackend(width, height);
  }
}

std::vector<Camera*> Engine::ActiveCameras() const {
  auto cams = FindObjectsOfType<Camera>();
  // Stable, so cameras of equal depth keep the order in which they were found.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

}  // namespace engine
