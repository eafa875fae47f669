// Scene objects: a name, active flags, a layer, a transform in a parent/children
// tree, the owning scene and components. Made and destroyed through the Engine.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Component;
class Engine;
class Scene;

class SceneObject : public Object {
 public:
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// Own flag; the object runs only while it and all its parents are active.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  /// Physics layer number (see LayerFromName).
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // Transform. World values are computed through the parents.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 LossyScale() const;
  /// Grows with every transform write on this object or a parent, re-parenting
  /// included (physics uses it to spot teleports).
  unsigned long long TransformVersion() const;

  SceneObject* Parent() const { return parent_; }
  /// Re-parents; the world position, rotation and scale are kept unless keepWorld
  /// is false. Going under its own child is refused (an error is logged).
  void SetParent(SceneObject* parent, bool keepWorld = true);
  const std::vector<SceneObject*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  /// A direct child by name, or a path "a/b/c"; inactive children included.
  SceneObject* FindChild(const std::string& path) const;

  Scene* GetScene() const { return scene_; }
  Engine& GetEngine() const { return *engine_; }
  /// Destroy() was called; the object goes at the end of the frame.
  bool IsDestroyed() const { return destroyed_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (auto* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// Grows whenever a component is added to this object or taken off it.
  unsigned long long ComponentsVersion() const { return componentsVersion_; }

 private:
  friend class Engine;
  friend class Scene;
  SceneObject(Engine* engine, Scene* scene, std::string name);
  void Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Touch();
  /// A parent link changed without a transform write (an object cut loose from
  /// its parent): every cached world value is stale.
  static void HierarchyChanged();

  // World values are read many times a frame (physics, drawing, the rope) and
  // cost a walk up the parents; each is kept with the transform version and the
  // hierarchy epoch it was computed at, and computed the same way when stale.
  template <class T>
  struct WorldSlot {
    T value;
    unsigned long long version = 0, stamp = 0, epoch = 0;
    bool valid = false;
  };
  template <class T>
  bool Fresh(WorldSlot<T>& slot) const;
  template <class T>
  void Keep(WorldSlot<T>& slot, const T& value) const;

  Engine* engine_;
  Scene* scene_;
  std::string name_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  int layer_ = 0;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  unsigned long long transformVersion_ = 0;
  mutable WorldSlot<Vec3> worldPosition_, lossyScale_;
  mutable WorldSlot<Quat> worldRotation_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  unsigned long long componentsVersion_ = 0;
};

}  // namespace engine
