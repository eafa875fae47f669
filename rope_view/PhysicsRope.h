// A free-standing rope hanging between two points: a chain of small bodies on
// stiff springs that grows and shrinks as the end moves, drawn as one smooth
// polyline whose bent stretches are replaced by Bézier curves. Only its two
// end points and CreateRope / DestroyRope drive it.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class LineRenderer;
class SceneObject;
class SpringJoint2D;
}  // namespace engine

class PhysicsRope : public engine::Component {
 public:
  /// Spacing of the chain in world units.
  static constexpr float ROPE_PHYSICS_ACCURACY = 2.0f;
  /// Each curve is sampled at this many segments.
  static constexpr int BEZIER_POINT_COUNT = 10;
  /// Two parts farther apart than this get one inserted between them; an end
  /// this far from the last part gets a part appended.
  static constexpr float kInsertDistance = 4;
  /// The last part goes once start-to-end minus 2 x entries falls below this.
  static constexpr float kRemoveSlack = -3;
  static constexpr float kSpringFrequency = 50000;
  static constexpr float kEndSpringDistance = 3;
  /// Below this the drawn line drops a point that repeats its predecessor.
  static constexpr float kSamePoint = 1e-4f;

  engine::Vec2 RopeStart() const { return _ropeStart; }
  /// Also moves the start anchor while the rope is active.
  void SetRopeStart(engine::Vec2 p);
  engine::Vec2 RopeEnd() const { return _ropeEnd; }
  /// Runs the chain adjustment at once while the rope is active.
  void SetRopeEnd(engine::Vec2 p);

  /// Builds the two anchors and activates the rope.
  void CreateRope();
  /// Destroys every part and both anchors; the rope becomes inactive.
  void DestroyRope();
  bool Active() const { return _ropeActive; }

  /// The chain: the start anchor, then the parts in order.
  const std::vector<engine::Ref<engine::SceneObject>>& Parts() const { return _ropeParts; }
  engine::SceneObject* EndAnchor() const { return _endAnchor.get(); }
  /// The body the end anchor's spring hangs on (null while unconnected).
  engine::SceneObject* EndAnchorConnection() const;
  /// The points drawn in the last frame.
  const std::vector<engine::Vec2>& DrawnPoints() const { return _lineRendererPositions; }

  /// Grows or shrinks the chain by at most one part each way (each physics step).
  void AdjustChain();
  /// Smooths the chain into DrawnPoints.
  void BezierifyRope();
  /// The chain runs on nearly straight through p2, or doubles back on itself there.
  static bool IsLine(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3);

  void OnCreate() override;
  void OnFixedUpdate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  engine::Vec2 PartPosition(size_t i) const;
  engine::SceneObject* MakePart(const std::string& name, engine::Vec2 at, engine::SceneObject* previous);
  void AddRopePart();
  void InsertPart(size_t index);
  void RemoveRopePart();
  void AddPoint(engine::Vec2 p);

  engine::Vec2 _ropeStart;
  engine::Vec2 _ropeEnd;
  engine::Ref<engine::SceneObject> _endAnchor;
  std::vector<engine::Ref<engine::SceneObject>> _ropeParts;
  std::vector<engine::Vec2> _lineRendererPositions;
  engine::LineRenderer* _lineRenderer = nullptr;
  bool _ropeActive = false;
  int _madeParts = 0;
};
