#include "flow/PrefabManager.h"

#include <filesystem>

#include "engine/Log.h"

engine::Sprite PrefabManager::GameSprite(const std::string& file, engine::Vec2 size, engine::ShapeDesc fallback) {
  if (!SpriteFolder.empty()) {
    std::string path = SpriteFolder + "/" + file;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return engine::Sprite::Image(path, size);
  }
  return engine::Sprite::Shape(fallback, size);
}

void PrefabManager::OnCreate() {
  // The first registry stays the one every accessor reads; a later one still builds its own table.
  if (!_instance) _instance = this;
  _levelhints.clear();
  for (const auto& hint : LevelHints) {
    // A duplicate name is an authoring fault: keep the first asset and go on, so
    // one bad asset does not cost every later level its hints.
    if (!_levelhints.emplace(hint.name, hint).second)
      engine::Log::Error("Duplicate level hint asset '" + hint.name + "': keeping the first one");
  }
}

engine::Sprite PrefabManager::GetPivotHand() { return _instance ? _instance->PivotHand : engine::Sprite{}; }
engine::Template PrefabManager::GetPointerPrefab() { return _instance ? _instance->PointerPrefab : engine::Template{}; }
engine::Template PrefabManager::GetBezierRopePrefab() { return _instance ? _instance->BezierRope : engine::Template{}; }
engine::Template PrefabManager::GetRopeCutParticle() { return _instance ? _instance->RopeCutParticle : engine::Template{}; }
engine::Template PrefabManager::GetIndicatorPrefab() { return _instance ? _instance->Indicator : engine::Template{}; }
engine::Template PrefabManager::GetRopePrefab() { return _instance ? _instance->RopePrefab : engine::Template{}; }

void PrefabManager::AddLevelHint(const LevelHint& hint) {
  if (_instance) _instance->_levelhints[hint.name] = hint;
}

const LevelHint* PrefabManager::GetLevelHint(const std::string& sceneName) {
  if (!_instance) return nullptr;
  auto it = _instance->_levelhints.find(sceneName);
  return it == _instance->_levelhints.end() ? nullptr : &it->second;
}
