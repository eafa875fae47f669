// The asset registry: templates, the hand sprite, the hint material and the
// level hint assets, handed out by static accessors of the first registry made.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Renderers.h"
#include "engine/Template.h"

class PrefabManager : public engine::Component {
 public:
  engine::Sprite PivotHand;
  engine::Template PointerPrefab;
  engine::Template BezierRope;
  engine::Template RopeCutParticle;
  engine::Template Indicator;
  engine::Template RopePrefab;

  static engine::Sprite GetPivotHand();
  static engine::Template GetPointerPrefab();
  static engine::Template GetBezierRopePrefab();
  static engine::Template GetRopeCutParticle();
  static engine::Template GetIndicatorPrefab();
  static engine::Template GetRopePrefab();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  static inline PrefabManager* _instance = nullptr;
};
