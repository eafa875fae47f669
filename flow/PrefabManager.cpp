#include "flow/PrefabManager.h"

void PrefabManager::OnCreate() {
  // The first registry stays the one every accessor reads.
  if (!_instance) _instance = this;
}
void PrefabManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

engine::Sprite PrefabManager::GetPivotHand() { return _instance ? _instance->PivotHand : engine::Sprite{}; }
engine::Template PrefabManager::GetPointerPrefab() { return _instance ? _instance->PointerPrefab : engine::Template{}; }
engine::Template PrefabManager::GetBezierRopePrefab() { return _instance ? _instance->BezierRope : engine::Template{}; }
engine::Template PrefabManager::GetRopeCutParticle() { return _instance ? _instance->RopeCutParticle : engine::Template{}; }
engine::Template PrefabManager::GetIndicatorPrefab() { return _instance ? _instance->Indicator : engine::Template{}; }
engine::Template PrefabManager::GetRopePrefab() { return _instance ? _instance->RopePrefab : engine::Template{}; }
