// The hint lines of the level now playing: one hidden line per hint of the
// level's hint asset, revealed one by one, in asset order, as hints are spent.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "hints/HintRun.h"

namespace engine {
class SceneObject;
}
struct LevelHint;

/// One per level scene. The lines are made in the loader's own scene, so they
/// go when the level is unloaded; a newer loader also removes them at once.
class LevelHintLoader : public engine::Component {
 public:
  /// Hint line look: light grey, softer at the ends than in the middle, and
  /// opaque enough even at its ends to stand out from the dark board (at least
  /// 3 : 1 against the background's lightest navy).
  static constexpr float kLineWidth = 0.15f;
  static constexpr float kLineDepth = 0.5f;
  static constexpr float kGrey = 214.0f / 255.0f;
  static constexpr float kEndAlpha = 150.0f / 255.0f;
  static constexpr float kMiddleAlpha = 215.0f / 255.0f;

  /// The loader of the level now playing.
  static inline engine::KeptRef<&HintRun::levelHintLoader> Instance;

  /// Builds the hidden hint lines of this loader's level; a level without a hint asset has none.
  void Init();
  /// Reveals the next hidden line; nothing once all are shown or when there are none.
  void ShowHint();
  /// Destroys every hint line (not the loader).
  void Destroy();

  int ShownHintCount() const { return _shownHintCount; }
  /// The lines have been built (one frame after the loader's first frame).
  bool Built() const { return _built; }
  /// The lines are built and every one of them is shown (a level without lines has none left to show).
  bool AllShown() const { return _built && _shownHintCount >= HintLineCount(); }
  int HintLineCount() const { return static_cast<int>(_hintRopes.size()); }
  /// The hint line objects in reveal order (null entries for lines already gone).
  const std::vector<engine::Ref<engine::SceneObject>>& HintRopes() const { return _hintRopes; }

  /// The world points a hint line is drawn through: the hint's own points plus
  /// the point halfway along it (a two-point hint's midpoint), all at depth 0.5.
  static std::vector<engine::Vec3> LinePositions(const std::vector<engine::Vec2>& hint);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine InitNextFrame();

  int _shownHintCount = 0;
  bool _built = false;
  const LevelHint* _levelHint = nullptr;
  std::vector<engine::Ref<engine::SceneObject>> _hintRopes;
};
