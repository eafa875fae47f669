// Base of every behaviour. The frame loop calls the hooks below in the order
// documented in Engine.h.
#pragma once
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace engine {

class Scene;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject* Owner() const { return owner_; }
  Scene* GetScene() const { return owner_->GetScene(); }
  Engine& GetEngine() const { return owner_->GetEngine(); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

  template <class T>
  T* GetComponent() const { return owner_->GetComponent<T>(); }

  /// Starts a routine owned by this component; it runs to its first wait at once
  /// and dies with the component (or when its object is switched off).
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(RoutineHandle h);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle h) const;

  // Hooks. The per-frame ones do nothing here but note that they did not run
  // anything, so the frame loop stops calling them on this component (most
  // components have one or two of the four); an override must not call them.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() { MarkIdle(kIdleUpdate); }
  virtual void OnLateUpdate() { MarkIdle(kIdleLateUpdate); }
  virtual void OnFixedUpdate() { MarkIdle(kIdleFixedUpdate); }
  virtual void OnPostRender() { MarkIdle(kIdlePostRender); }
  virtual void OnPause(bool paused) {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class SceneObject;
  enum : unsigned char { kIdleUpdate = 1, kIdleLateUpdate = 2, kIdleFixedUpdate = 4, kIdlePostRender = 8 };
  void MarkIdle(unsigned char hook);
  SceneObject* owner_ = nullptr;
  unsigned char idleHooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool pending_ = false;
};

}  // namespace engine
