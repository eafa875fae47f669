// The wrapping engine of a level: moves the rope's free end from the touch,
// unwraps the rope from the current circle (detach), wraps it around further
// circles (attach), keeps every circle's tangents up to date and raises the
// win. Its parts: what holds the rope back (RopeObstacles), whether the rope
// may close (WinDetector) and key S's solve (KeySSearch).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "board/BoardRun.h"
#include "board/KeySSearch.h"
#include "board/RopeObstacles.h"
#include "board/WinDetector.h"
#include "geometry/Line.h"
#include "geometry/Point.h"

namespace Geometry {
class Circle;
}
namespace engine {
class SceneObject;
}
class Rope;
class Wall;

/// One per level, made from the pointer template by the level controller, then Init().
///
/// The chain of wrapped circles runs FirstCircle -> NextCircle -> ... -> CurrentCircle.
/// Public fields are read-only for everyone but the level controller (IsGameReady).
class Pointer : public engine::Component {
 public:
  using Circle = Geometry::Circle;

  /// Raised once when the level is won.
  engine::Event<> GameWinEvent;
  /// Raised after each attach of the frame step.
  engine::Event<> PostAttachEvent;
  /// Raised before the detach of the frame step.
  engine::Event<> PreDetachEvent;

  /// The pointer of the running level (its game's BoardRun, see board/BoardRun.h).
  static inline RunningPointer Instance;
  /// The solution searches log the chain of every try they make (debug lines;
  /// thousands of tries on a large board). Off unless asked for (--log-search).
  static inline bool LogSearchChains = false;
  /// Key S hands the board to the solver: on a worker thread (the window sets
  /// this) or, by default, to the end within the frame it was pressed in, so a
  /// headless run applies the answer at the same frame on every machine.
  static inline bool SearchOnWorker = false;
  /// States key S's solver may expand before it stops (docs/headless.md).
  static inline long long KeySNodeBudget = 2'000'000;
  using SearchStatus = KeySSearch::Status;
  /// Key S's search as the state file reports it.
  SearchStatus Search() const { return _keyS.Current(); }

  engine::SceneObject* CircleParent = nullptr;
  /// The last wrapped circle; the rope end hangs from it.
  Circle* CurrentCircle = nullptr;
  /// The attach candidate chosen by IsAttachable(), or none.
  Circle* NextCircle = nullptr;
  /// The level's circles in hierarchy order.
  std::vector<Circle*> AllCircles;
  engine::SceneObject* WallParent = nullptr;
  std::vector<Wall*> AllWalls;
  /// The frame step runs only when set.
  bool IsGameReady = false;
  bool GameWon = false;

  Circle* FirstCircle() const { return _firstCircle; }
  Rope* CurrentRope() const;
  /// The rope's free end, the player's handle; a null point before Init().
  const Geometry::Point& RopePoint() const { return _ropePoint; }
  bool IsReeling() const { return _isReeling; }
  /// Some collision clamped the rope end in this frame step.
  bool IsIntersecting() const { return _intersecting; }
  bool CollidedInArc() const { return _collidedInArc; }
  /// The mark at the rope end (its component), or null.
  engine::Component* GetIndicator() const { return _indicator; }

  // Set-up and queries used by others.
  void Init();
  /// The player is holding the rope end (a grab starts only on the grab area).
  bool IsTouchingRope();
  /// Reels the whole rope back to the first circle.
  void DetachAll();
  void RefreshInnerOuterTangents();

  /// The running game's attach and detach counts of this level.
  int AttachCount() const { return _run ? _run->attachCount : 0; }
  int DetachCount() const { return _run ? _run->detachCount : 0; }

  // The parts.
  RopeObstacles& Obstacles() { return _obstacles; }
  WinDetector& WinDetection() { return _winDetection; }
  KeySSearch& KeyS() { return _keyS; }

  /// Marks the level won and raises the win; `naturally`: the player's own
  /// attach onto the first peg closed the rope.
  void Win(bool naturally);
  void WinnerRotations();
  /// Key S: starts the solver on this board unless a search is running; the
  /// answer is played on the board when it arrives.
  void CheckSolutions() { _keyS.Start(); }

  // Linking pegs without the touch, as the searches and key S's answer do.
  /// The tangents from `current` (wound `isClockwise`) to every free peg.
  void RefreshInnerOuterTangents(Circle* current, bool isClockwise);
  /// Lays the rope from `current` onto `next`'s tangent for winding `attachedTan`.
  void AttachRope(bool gameWon, bool attachedTan, bool isClockwise, Circle* current, Circle* next);
  /// Raises the rope's blocked, freed and cut events of the frame step.
  void RopeCutEffects();

  void OnEnable() override;
  void OnUpdate() override;
  Pointer();
  ~Pointer() override;

 private:
  // The frame step.
  void InGameUpdate();
  bool MousePointerUpdate();
  bool PointerLineUpdate();
  void PointerLinePostDetachUpdate();
  void PointerLineRenderedUpdate();
  void PointerLineRender();
  void DetachDifferenceLineUpdate(bool detach);
  void AttachDifferenceLineUpdate();
  bool IsDetachable();
  void Detach();
  bool AttachPreCondition(Circle* c) const;
  bool IsAttachable();
  void Attach();
  void RegularCircleAttach();
  void FirstCircleAttach();
  void AttachRope(bool gameWon);
  void CircleRotations();
  void RenderIndicator(bool inGame);
  engine::Routine SmoothDetach();
  Geometry::Point RestPoint(float drop) const;
  /// The touch as a world point.
  Geometry::Point TouchWorldPoint() const;
  /// Holds the rope end back at what is in its way this frame step.
  void Collisions();

  Circle* _firstCircle = nullptr;
  bool _justAttached = false;
  bool _justDetached = false;
  bool _attachTangentIsClockwise = false;
  bool _collidedInArc = false;
  bool _isReeling = false;
  bool _isRopeCut = false;
  float _previousLength = 0;
  float _ropeLengthDiff = 0;
  float _firstRopeReelTimer = 0;
  Geometry::Point _ropePoint = Geometry::Point::Null();
  Geometry::Line _pointerLine;
  Geometry::Line _detachDifference;
  Geometry::Line _attachDifference;
  std::vector<Circle*> _justDetachedCircles;
  bool _neverClicked = false;  // Init() sets it
  engine::Component* _indicator = nullptr;
  bool _intersecting = false;
  engine::Vec2 _pointerDelta;
  Geometry::Line _lastFrameRopeLine;
  bool _ropeTouchActivated = false;
  /// A circle whose tangent ray the stroke crossed, as the attach test weighs it.
  struct AttachCandidate {
    size_t index;      // in AllCircles
    float proj;        // the ray's distance from the end's previous position
    float dist;        // its tangent point's distance from the rope's current tangent point
    bool clockwise;    // the winding it takes if attached
  };
  std::vector<AttachCandidate> _attachCandidates;  // reserved once, so the frame step does not allocate
  BoardRun* _run = nullptr;  // the game's, set when the pointer starts
  RopeObstacles _obstacles{AllCircles, AllWalls};
  WinDetector _winDetection{*this};
  KeySSearch _keyS{*this};
};
