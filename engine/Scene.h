// Scenes and the scene list. A scene is built by a builder function; numbered
// scenes form the game's list, named-only scenes live outside the numbers.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Engine;
class SceneObject;

enum class LoadSceneMode { Single, Additive };

/// A background operation (scene load or unload); done once the engine has run it.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
};
using AsyncOp = std::shared_ptr<AsyncOperation>;

class Scene : public Object {
 public:
  ~Scene() override;
  /// Number in the scene list; -1 for scenes known only by name and the kept-objects scene.
  int BuildIndex() const { return buildIndex_; }
  const std::string& Name() const { return name_; }
  bool IsLoaded() const { return loaded_; }
  /// Root objects in creation order.
  std::vector<SceneObject*> RootObjects() const;
  int ObjectCount() const { return static_cast<int>(objects_.size()); }

 private:
  friend class Engine;
  Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
  int buildIndex_;
  std::string name_;
  bool loaded_ = false;
  bool unloading_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;
};

class SceneList {
 public:
  using Builder = std::function<void(Engine&, Scene&)>;
  /// Appends a numbered scene and returns its number.
  int Add(const std::string& name, Builder builder);
  /// A scene loaded by name only.
  void AddNamed(const std::string& name, Builder builder);
  /// Number of numbered scenes.
  int Count() const { return static_cast<int>(numbered_.size()); }
  std::string NameOf(int number) const;
  /// Number of a scene name, -1 if it is not numbered.
  int NumberOf(const std::string& name) const;
  bool HasName(const std::string& name) const;
  /// Every scene's name: the numbered ones in order, then the named ones.
  std::vector<std::string> Names() const;
  void Clear() { numbered_.clear(); named_.clear(); }

 private:
  friend class Engine;
  struct Entry {
    std::string name;
    Builder builder;
  };
  const Entry* Find(int number) const;
  const Entry* Find(const std::string& name) const;
  std::vector<Entry> numbered_;
  std::vector<Entry> named_;
};

}  // namespace engine
