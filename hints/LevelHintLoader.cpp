#include "hints/LevelHintLoader.h"

#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "levels/LevelHint.h"
#include "flow/PrefabManager.h"
#include "hints/HintFader.h"

void LevelHintLoader::OnCreate() {
  // The previous level's lines go as soon as the next level's loader exists.
  if (Instance && Instance.get() != this) Instance->Destroy();
  Instance = this;
}

void LevelHintLoader::OnStart() { StartRoutine(InitNextFrame()); }

void LevelHintLoader::OnDestroy() {
  Destroy();
  if (Instance.get() == this) Instance = nullptr;
}

engine::Routine LevelHintLoader::InitNextFrame() {
  co_await engine::Wait::NextFrame();
  Init();
}

std::vector<engine::Vec3> LevelHintLoader::LinePositions(const std::vector<engine::Vec2>& hint) {
  // The alpha is interpolated between vertices, so the point halfway along the
  // line becomes one: there the line is most opaque.
  float length = 0;
  for (size_t i = 1; i < hint.size(); ++i) length += (hint[i] - hint[i - 1]).Length();
  std::vector<engine::Vec3> out;
  float walked = 0;
  bool halfPlaced = hint.size() < 2;
  for (size_t i = 0; i < hint.size(); ++i) {
    if (i > 0 && !halfPlaced) {
      float piece = (hint[i] - hint[i - 1]).Length();
      float half = length * 0.5f;
      if (walked + piece >= half) {
        float t = piece > 0 ? (half - walked) / piece : 0;
        engine::Vec2 mid = hint[i - 1] + (hint[i] - hint[i - 1]) * t;
        // A corner right at the halfway point is already a vertex.
        if (t > 0.001f && t < 0.999f) out.push_back({mid.x, mid.y, kLineDepth});
        halfPlaced = true;
      }
      walked += piece;
    }
    out.push_back({hint[i].x, hint[i].y, kLineDepth});
  }
  return out;
}

void LevelHintLoader::Init() {
  Destroy();
  _shownHintCount = 0;
  _built = true;
  // The loader lives in its level's scene, whose name is the hint asset's key.
  engine::Scene* scene = GetScene();
  _levelHint = scene ? PrefabManager::GetLevelHint(scene->Name()) : nullptr;
  if (!_levelHint) return;
  engine::Engine& e = GetEngine();
  for (const auto& hint : _levelHint->lines) {
    engine::SceneObject* obj = e.CreateObject("HintRope", scene);
    auto* line = obj->AddComponent<engine::LineRenderer>();
    line->widthMultiplier = kLineWidth;
    line->sortingOrder = 1;
    line->numCapVertices = 6;
    line->numCornerVertices = 4;
    line->SetPositions(LinePositions(hint));
    line->color = {kGrey, kGrey, kGrey, 1};
    line->alphaKeys = {{kEndAlpha, 0}, {kMiddleAlpha, 0.5f}, {kEndAlpha, 1}};
    obj->SetActive(false);
    obj->AddComponent<HintFader>();
    _hintRopes.emplace_back(obj);
  }
}

void LevelHintLoader::ShowHint() {
  if (_shownHintCount >= static_cast<int>(_hintRopes.size())) return;
  if (engine::SceneObject* obj = _hintRopes[_shownHintCount].get()) obj->SetActive(true);
  ++_shownHintCount;
}

void LevelHintLoader::Destroy() {
  engine::Engine* e = engine::Engine::Current();
  for (auto& rope : _hintRopes)
    if (rope && e) e->Destroy(rope.get());
  _hintRopes.clear();
}
