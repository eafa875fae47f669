/*
 * Collects a scene's parentless objects and keeps the scene builders in two lists, where a
 * numbered scene's number is simply its index, so numbers are bounds-checked and names are found
 * by linear scan.
 */
#include "engine/Scene.h"

#include "engine/SceneObject.h"

namespace engine {

// Defined here because deleting the objects needs the complete SceneObject, which the header only
// forward-declares.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->Parent()) out.push_back(o.get());
  return out;
}

int SceneList::Add(const std::string& name, Builder builder) {
  numbered_.push_back({name, std::move(builder)});
  return static_cast<int>(numbered_.size()) - 1;
}

void SceneList::AddNamed(const std::string& name, Builder builder) { named_.push_back({name, std::move(builder)}); }

std::string SceneList::NameOf(int number) const {
  auto* e = Find(number);
  return e ? e->name : std::string();
}

int SceneList::NumberOf(const std::string& name) const {
  for (size_t i = 0; i < numbered_.size(); ++i)
    if (numbered_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SceneList::HasName(const std::string& name) const { return Find(name) != nullptr; }

std::vector<std::string> SceneList::Names() const {
  std::vector<std::string> out;
  for (auto& e : numbered_) out.push_back(e.name);
  for (auto& e : named_) out.push_back(e.name);
  return out;
}

const SceneList::Entry* SceneList::Find(int number) const {
  if (number < 0 || number >= static_cast<int>(numbered_.size())) return nullptr;
  return &numbered_[number];
}

// Numbered entries win when both lists hold the name, and the first of any duplicates is returned.
// The pointer leads into a vector, so a later Add or AddNamed may leave it dangling.
const SceneList::Entry* SceneList::Find(const std::string& name) const {
  for (auto& e : numbered_)
    if (e.name == name) return &e;
  for (auto& e : named_)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace engine
