// The asset registry: templates, the hand sprite, the hint material and the
// level hint assets, handed out by static accessors of the first registry made.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Object.h"
#include "engine/Renderers.h"
#include "engine/Template.h"
#include "flow/FlowRun.h"
#include "levels/LevelHint.h"

class PrefabManager : public engine::Component {
 public:
  engine::Sprite PivotHand;
  engine::Template PointerPrefab;
  engine::Template BezierRope;
  engine::Template RopeCutParticle;
  engine::Template Indicator;
  engine::Template RopePrefab;
  /// Every level's hint asset, named after its level scene.
  std::vector<LevelHint> LevelHints;

  /// Folder of the game's sprite images (assets/sprites); set by the app at start.
  /// Empty (as in tests that build boards by hand): sprites fall back to shapes.
  static inline std::string SpriteFolder;
  /// The sprite image `file` of SpriteFolder at the given world size, or the
  /// fallback shape when the folder is not set or the file is missing.
  static engine::Sprite GameSprite(const std::string& file, engine::Vec2 size, engine::ShapeDesc fallback);

  static engine::Sprite GetPivotHand();
  static engine::Template GetPointerPrefab();
  static engine::Template GetBezierRopePrefab();
  static engine::Template GetRopeCutParticle();
  static engine::Template GetIndicatorPrefab();
  static engine::Template GetRopePrefab();
  /// The hint asset registered under that scene name, or null.
  static const LevelHint* GetLevelHint(const std::string& sceneName);
  /// Registers the hint asset of a level scene added after start (it replaces one of the same name).
  static void AddLevelHint(const LevelHint& hint);

  /// Builds the hint table; the first registry becomes the one the accessors read.
  void OnCreate() override;

 private:
  static inline engine::KeptRef<&FlowRun::prefabManager> _instance;
  std::map<std::string, LevelHint> _levelhints;
};
