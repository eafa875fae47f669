/*
 * Converts transforms between local and world space, links objects into a tree and hands
 * components to the engine. Local values are what is stored; world values are worked out through
 * the parents on reading and cached per object. Each transform write stamps its object from one
 * global counter, and a cached value is checked against the largest stamp on its parent chain.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

SceneObject::SceneObject(Engine* engine, Scene* scene, std::string name)
    : engine_(engine), scene_(scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
  for (auto* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_->RefreshActivation(this);
}

namespace {
// One counter for every object: the newest write along a parent chain is then
// its largest stamp, which a re-parent or a move of any parent always raises.
unsigned long long g_transformStamp = 0;

// Bumped by every parent link change that writes no transform.
unsigned long long g_hierarchyEpoch = 1;
}  // namespace

// Children need no visit: the new stamp exceeds all earlier ones, so it becomes the maximum of
// every chain through this object.
void SceneObject::Touch() { transformVersion_ = ++g_transformStamp; }

void SceneObject::HierarchyChanged() { ++g_hierarchyEpoch; }

template <class T>
bool SceneObject::Fresh(WorldSlot<T>& slot) const {
  // The epoch is compared before the stamp shortcut because a cut parent link raises no stamp.
  if (!slot.valid || slot.epoch != g_hierarchyEpoch) return false;
  // Nothing anywhere was written since: still right without a walk.
  if (slot.stamp == g_transformStamp) return true;
  // Say the slot holds version 5 and an unrelated write moves the counter to 6: the walk still
  // gives 5, so the value stands and takes stamp 6, sparing the next read the walk.
  if (TransformVersion() != slot.version) return false;
  slot.stamp = g_transformStamp;
  return true;
}

template <class T>
void SceneObject::Keep(WorldSlot<T>& slot, const T& value) const {
  slot.value = value;
  slot.version = TransformVersion();
  slot.stamp = g_transformStamp;
  slot.epoch = g_hierarchyEpoch;
  slot.valid = true;
}

unsigned long long SceneObject::TransformVersion() const {
  unsigned long long v = 0;
  for (auto* o = this; o; o = o->parent_) v = std::max(v, o->transformVersion_);
  return v;
}

void SceneObject::SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
void SceneObject::SetLocalRotation(Quat q) { localRotation_ = q; Touch(); }
void SceneObject::SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

Vec3 SceneObject::LossyScale() const {
  if (!parent_) return localScale_;
  if (Fresh(lossyScale_)) return lossyScale_.value;
  Vec3 s = localScale_;
  for (auto* o = parent_; o; o = o->parent_) s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
  Keep(lossyScale_, s);
  return s;
}

Quat SceneObject::Rotation() const {
  if (!parent_) return localRotation_;
  if (Fresh(worldRotation_)) return worldRotation_.value;
  Quat q = localRotation_;
  for (auto* o = parent_; o; o = o->parent_) q = o->localRotation_ * q;
  Keep(worldRotation_, q);
  return q;
}

Vec3 SceneObject::Position() const {
  if (!parent_) return localPosition_;
  if (Fresh(worldPosition_)) return worldPosition_.value;
  // Recurses up the chain, filling the parents' caches too. Local x 1 under an unrotated parent at
  // x 5 with scale 2 gives 7.
  Vec3 ps = parent_->LossyScale();
  Vec3 scaled{localPosition_.x * ps.x, localPosition_.y * ps.y, localPosition_.z * ps.z};
  Vec3 p = parent_->Position() + parent_->Rotation().Rotate(scaled);
  Keep(worldPosition_, p);
  return p;
}

void SceneObject::SetPosition(Vec3 p) {
  if (!parent_) { SetLocalPosition(p); return; }
  Quat r = parent_->Rotation();
  // The conjugate equals the inverse only for a unit quaternion.
  Quat inv{-r.x, -r.y, -r.z, r.w};
  Vec3 d = inv.Rotate(p - parent_->Position());
  Vec3 ps = parent_->LossyScale();
  // On an axis the parent scales to zero no local value reaches the target, so 0 is stored instead
  // of dividing.
  auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
  SetLocalPosition({div(d.x, ps.x), div(d.y, ps.y), div(d.z, ps.z)});
}

void SceneObject::SetRotation(Quat q) {
  if (!parent_) { SetLocalRotation(q); return; }
  Quat r = parent_->Rotation();
  Quat inv{-r.x, -r.y, -r.z, r.w};
  SetLocalRotation(inv * q);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (auto* o = parent; o; o = o->parent_)
    if (o == this) {
      Log::Error("SetParent: " + name_ + " cannot go under its own child " + parent->name_);
      return;
    }
  // Read before the link changes, since all three go through the old parent.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it)
      if (*it == this) { sib.erase(it); break; }
  }
  if (parent && parent->scene_ != scene_) engine_->MoveObjectToScene(this, parent->scene_);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    // World scale 3 under a parent scale of 2 becomes 1.5; under a zero scale the world value is
    // kept as the local one.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  // Covers the direct write to localScale_ above, and the keepWorld = false case, where no setter
  // has raised the stamp.
  Touch();
  engine_->RefreshActivation(this);
}

SceneObject* SceneObject::FindChild(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto* ch : children_) {
    if (ch->name_ != head) continue;
    if (slash == std::string::npos) return ch;
    // A miss moves on to the next sibling: for "a/b" with two children named "a", the second is
    // tried when the first has no "b".
    if (auto* found = ch->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  ++componentsVersion_;
  engine_->Register(raw);
}

}  // namespace engine
