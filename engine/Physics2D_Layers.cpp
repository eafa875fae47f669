// Physics layer names. Numbers are handed out on first use, so they stay
// stable for a run; nothing stores them.
#include <map>

#include "engine/Log.h"
#include "engine/Physics2D.h"

namespace engine {

int LayerFromName(const std::string& name) {
  static std::map<std::string, int> layers{{"Default", 0}};
  if (name.empty()) return -1;
  auto it = layers.find(name);
  if (it != layers.end()) return it->second;
  if (layers.size() >= 32) {
    Log::Warning("No free physics layer for " + name);
    return -1;
  }
  int layer = static_cast<int>(layers.size());
  layers[name] = layer;
  return layer;
}

uint32_t LayerMask(const std::string& name) {
  int layer = LayerFromName(name);
  return layer < 0 ? 0u : (1u << layer);
}

}  // namespace engine
