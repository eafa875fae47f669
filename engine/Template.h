// Templates: named builders of object trees. A copy's root is named after the
// template with the "(Clone)" suffix.
#pragma once
#include <functional>
#include <map>
#include <string>

namespace engine {

class SceneObject;

/// A reference to a registered template, as authored data holds it.
struct Template {
  std::string name;
  bool Valid() const { return !name.empty(); }
};

class Templates {
 public:
  using Builder = std::function<void(SceneObject& root)>;
  void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }
  const Builder* Find(const std::string& name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
  }
  void Clear() { builders_.clear(); }

 private:
  std::map<std::string, Builder> builders_;
};

}  // namespace engine
