// The wrapping engine of a level: moves the rope's free end from the touch,
// unwraps the rope from the current circle (detach), wraps it around further
// circles (attach), keeps every circle's tangents up to date, holds the rope
// back at walls and other rope (Pointer_Collisions.cpp), and decides the win
// and the debug solution search (Pointer_Win.cpp).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "solver/Solver.h"

namespace Geometry {
class Circle;
}
namespace engine {
class SceneObject;
}
class Rope;
class SolverJob;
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

  /// Attaches and detaches since the level's pointer started.
  static inline int AttachCount = 0;
  static inline int DetachCount = 0;
  /// The pointer of the running level.
  static inline engine::Ref<Pointer> Instance;
  /// The solution search logs the chain of every try it makes (debug lines;
  /// thousands of tries on a large board). Off unless asked for (--log-search).
  static inline bool LogSearchChains = false;
  /// Blocked closing tries of the running search (each one's "Could not win"
  /// is logged only with LogSearchChains; without it only the first).
  static inline int SearchBlockedCloses = 0;
  /// Circles the running search has tried to continue from (its nodes): a
  /// machine-independent measure of how hard the level is for it.
  static inline long long SearchNodes = 0;
  /// Above this many nodes the search gives up and fails; 0 never gives up.
  /// The level checker sets it so a level that needs too much search fails
  /// the same way on every machine.
  static inline long long SearchNodeBudget = 0;
  /// The running search gave up at SearchNodeBudget.
  static inline bool SearchGaveUp = false;

  /// Key S hands the board to the solver: on a worker thread (the window sets
  /// this) or, by default, to the end within the frame it was pressed in, so a
  /// headless run applies the answer at the same frame on every machine.
  static inline bool SearchOnWorker = false;
  /// States key S's solver may expand before it stops (docs/headless.md).
  static inline long long KeySNodeBudget = 2'000'000;
  /// Key S's search as the state file reports it.
  struct SearchStatus {
    bool running = false;
    /// States the solver has expanded (so far, while running).
    long long nodes = 0;
    /// "won", "none", or empty: not run, still running, or stopped at its budget.
    std::string result;
  };
  SearchStatus Search() const;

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

  // Winning (Pointer_Win.cpp).
  bool AllCirclesAreUsed() const;
  void TryToWin(Circle* firstCircle);
  void Win(bool naturally);
  void WinnerRotations();
  /// Key S: starts the solver on this board unless a search is running; the
  /// answer is played on the board when it arrives (Pointer_Search.cpp).
  void CheckSolutions();
  /// The board as the solver sees it: the pegs in AllCircles order, the walls.
  solver::Board DescribeBoard() const;
  /// Wraps the pegs in the order and windings given (first peg first), as the
  /// search's links do, then closes and wins. False (and nothing won) when a
  /// line on the way is blocked on the live board.
  bool PlaySolution(const std::vector<solver::Step>& steps);
  /// The depth-first search over every wrapping order on the live board that
  /// key S ran before the solver; the reference the solver is tested against.
  /// Wins the level when it finds an order.
  bool LiveBoardSearch();
  bool FindLinesFirstCircle(Circle* current, bool isClockwise, bool firsttime);
  bool FindLines(Circle* current, bool isClockwise);
  void RefreshInnerOuterTangents(Circle* current, bool isClockwise);
  void AttachRope(bool gameWon, bool attachedTan, bool isClockwise, Circle* current, Circle* next);
  bool TryToWin(Circle* firstCircle, Circle* current, bool isClockwise);

  // Collisions (Pointer_Collisions.cpp).
  void Collisions();
  bool RopeCollisions();
  bool WallCollisions();
  bool TangentCollisions();
  /// Is line l, which the rope would take towards circle c, blocked? l is not changed.
  bool ImaginaryCollisions(const Geometry::Line& l, Circle* c);
  bool ImaginaryRopeCollisions(Geometry::Line& l, Circle* c);
  bool ImaginaryWallCollisions(Geometry::Line& l);
  bool ImaginaryTangentCollisions(Geometry::Line& l);
  /// The search's form, with an explicit current circle; solid circles block too.
  bool ImaginaryCollisions(const Geometry::Line& l, Circle* c, Circle* current);
  bool ImaginaryRopeCollisions(Geometry::Line& l, Circle* c, Circle* current);
  bool ImaginaryWallCollisions(Geometry::Line& l, Circle* current);
  bool ImaginaryTangentCollisions(Geometry::Line& l, Circle* current);
  bool ImaginaryCircleCollisions(Geometry::Line& l, Circle* c, Circle* current);
  void RopeCutEffects();

  void OnEnable() override;
  void OnUpdate() override;
  Pointer();
  ~Pointer() override;

 private:
  /// Plays the solver's answer once it is ready.
  void PollSearch();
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
  /// Pulls the rope end back to x when x lies on the pointer line nearer its start.
  bool Clamp(const Geometry::Point& x);
  /// Shortens k to end at x when x lies strictly inside it.
  static bool Shorten(Geometry::Line& k, const Geometry::Point& x);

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
  // Scratch copy for the imaginary collisions, so the frame step does not allocate.
  Geometry::Line _imaginaryLine;
  std::unique_ptr<SolverJob> _searchJob;
  SearchStatus _lastSearch;
};
