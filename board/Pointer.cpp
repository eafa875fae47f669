// The pointer's set-up and frame step: rope end movement, detach, attach,
// circle spin, indicator, the reel-in, and the win once the rope closes.
#include "board/Pointer.h"

#include <algorithm>
#include <cmath>

#include "board/BoardHooks.h"
#include "board/BoardViews.h"
#include "board/Circle.h"
#include "board/CirclesParent.h"
#include "board/InputHandler.h"
#include "board/Rope.h"
#include "board/Wall.h"
#include "board/WallsParent.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "geometry/Geometry.h"

using Geometry::Circle;
using Geometry::Line;
using Geometry::Point;
using G = Geometry::Geometry;

Rope* Pointer::CurrentRope() const { return CurrentCircle ? CurrentCircle->Rope : nullptr; }

// Rebuilds the pointer's per-level state. A missing parent leaves its list empty, and without a
// first circle Init returns at once and OnUpdate never reaches the rope code.
void Pointer::OnEnable() {
  WallParent = WallsParent::Instance ? WallsParent::Instance->Owner() : nullptr;
  CircleParent = CirclesParent::Instance ? CirclesParent::Instance->Owner() : nullptr;
  Instance = this;
  _run = &GetEngine().Keep<BoardRun>();
  GameWon = false;

  AllWalls = WallParent ? WallParent->GetComponentsInChildren<Wall>() : std::vector<Wall*>{};
  AllCircles = CircleParent ? CircleParent->GetComponentsInChildren<Circle>() : std::vector<Circle*>{};

  CurrentCircle = nullptr;
  // There is no break, so if several circles are marked, the last one in AllCircles order becomes
  // the first circle.
  for (Circle* c : AllCircles)
    if (c->IsFirstCircle) CurrentCircle = c;
  _firstCircle = CurrentCircle;
  if (!CurrentCircle) engine::Log::Error("The level has no first circle");

  _detachDifference.SetLine(0, 0, 0, 0);
  _attachDifference.SetLine(0, 0, 0, 0);
  _pointerLine.SetLine(0, 0, 0, 0);
  _justDetachedCircles.clear();
  _justDetachedCircles.reserve(AllCircles.size());
  _attachCandidates.clear();
  // IsAttachable adds at most one candidate per circle, so this capacity is enough for its whole
  // scan.
  _attachCandidates.reserve(AllCircles.size());
  _firstRopeReelTimer = 0;
  IsGameReady = false;

  // Gives the first RopeCutEffects a real rope length to compare with.
  if (Rope* rope = CurrentRope()) _lastFrameRopeLine.SetLine(rope->Line());
  _run->attachCount = _run->detachCount = 0;
}

// Needs the circles OnEnable collected. The tangents of the free circles are measured from the
// current one, so its own winding is chosen before the refresh.
void Pointer::Init() {
  if (!CurrentCircle) return;
  CurrentCircle->ChooseTangent(CurrentCircle->IsClockwise);
  RefreshInnerOuterTangents();

  engine::Template indicator = BoardHooks::TemplateOf(BoardHooks::Get().indicatorTemplate);
  if (engine::SceneObject* obj = indicator.Valid() ? GetEngine().Instantiate(indicator, GetScene()) : nullptr) {
    _indicator = dynamic_cast<engine::Component*>(obj->GetComponentInChildren<RopeIndicatorView>(true));
    obj->SetActive(false);
  }

  GameWon = false;
  Instance = this;
  _run = &GetEngine().Keep<BoardRun>();
  _run->attachCount = _run->detachCount = 0;
  _neverClicked = true;
  // The centre is only a starting value: with _neverClicked set, PointerLineUpdate moves the end
  // to the rim straight away unless a hook holds the rope.
  _ropePoint = Point::Copy(CurrentCircle->Center());
  PointerLineUpdate();
}

Pointer::Pointer() = default;
Pointer::~Pointer() = default;

void Pointer::OnUpdate() {
  // Polled before the ready check, so key S is answered even while play is not ready, and a win it
  // plays takes the GameWon branch in this same frame.
  _keyS.Poll();
  if (engine::Input::GetKeyUp("S")) CheckSolutions();
  if (!IsGameReady || !CurrentCircle) return;
  if (GameWon) {
    WinnerRotations();
    RenderIndicator(false);
    return;
  }
  InGameUpdate();
}

// One frame of play: move the end, unwrap if its path crossed back over the detach tangent,
// otherwise wrap if it crossed a free circle's tangent, then draw and spin. The order matters,
// because each test reads the path segment that the step before it has just updated.
void Pointer::InGameUpdate() {
  _collidedInArc = false;
  _intersecting = false;
  bool moved = PointerLineUpdate();
  DetachDifferenceLineUpdate(false);
  if (IsDetachable()) {
    PreDetachEvent.Raise();
    _justDetached = true;
    Detach();
    // Detach changed the current circle, so the rope line is rebuilt round the new one before the
    // detach segment is restarted from that circle's tangent.
    PointerLineUpdate();
    DetachDifferenceLineUpdate(true);
  }
  PointerLinePostDetachUpdate();
  AttachDifferenceLineUpdate();
  // No attach in a frame that detached, and only while the player drags the rope.
  if (!_justDetached && moved && IsAttachable()) {
    // Set before Attach because FirstCircleAttach clears it again when it refuses to close the
    // rope; CircleRotations reads it afterwards.
    _justAttached = true;
    Attach();
    PostAttachEvent.Raise();
  }
  // Attach may just have won. Drawing now would pull the closed rope back to the loose end.
  if (!GameWon) {
    PointerLineRenderedUpdate();
    RenderIndicator(true);
  }
  CircleRotations();
  if (engine::Input::GetKeyDown("D")) DetachAll();
  // Cleared only after the attach tests, which refuse these circles. Those the reel-in detaches
  // outside this step stay listed through the next one.
  _justDetachedCircles.clear();
  RopeCutEffects();
}

// ---------------------------------------------------------------- rope end

Point Pointer::TouchWorldPoint() const {
  engine::Camera* cam = BoardHooks::Get().MainCamera();
  // Without a camera the end stays where it is.
  if (!cam) return _ropePoint;
  return Point(cam->ScreenToWorldPoint(InputHandler::GetTouchPosition()));
}

// Where a released end hangs. With centre (0,0), radius 2 and a clockwise winding, drop 0 gives
// (2,0) and drop 1 gives (2,-3); the other winding mirrors x to -2.
Point Pointer::RestPoint(float drop) const {
  const Point& c = CurrentCircle->Center();
  float r = CurrentCircle->Radius();
  float s = CurrentCircle->IsClockwise ? 1.f : -1.f;
  return Point(c.X + r * s, c.Y - 1.5f * r * drop);
}

// Moves the end by drag, first drop or drift, and returns true only while dragging, which is what
// lets InGameUpdate attach. It runs at least twice in each InGameUpdate, so the timed steps below
// are taken once per call, not once per frame.
bool Pointer::MousePointerUpdate() {
  if (_isReeling || BoardHooks::Get().RopeHeld()) return false;
  if (IsTouchingRope()) {
    Point w = TouchWorldPoint();
    // Points from the new position back to the old one; RopeCutEffects hands it to the RopeCut
    // hook.
    _pointerDelta = engine::Vec2(_ropePoint.X - w.X, _ropePoint.Y - w.Y);
    _neverClicked = false;
    _ropePoint = w;
    return true;
  }
  if (_neverClicked) {
    // First drop: from the rim to 1.5 radii below it, on the side the rope leaves.
    _ropePoint = RestPoint(engine::Clamp01(_firstRopeReelTimer));
    _firstRopeReelTimer += engine::Time::DeltaTime();
    return false;
  }
  if (_ropePoint.IsNull) {
    engine::Log::Debug("It was me");
    return false;
  }
  Point rest = RestPoint(1);
  // Covers a share of the remaining way: at a 0.02 s frame, each call closes 4% of the distance to
  // the rest point.
  engine::Vec2 drift = engine::Lerp(_ropePoint.Pos(), rest.Pos(), 2 * engine::Time::DeltaTime());
  _ropePoint = Point(drift);

  const Point& c = CurrentCircle->Center();
  // A wrapped circle is let go when its T.X is NaN or the end is nearer than 1.4 to its centre. On
  // the first circle only the NaN case passes, and Detach then removes nothing, so the end is
  // merely put back beside it.
  if (!std::isnan(CurrentCircle->T.X) &&
      (G::Distance(_ropePoint, c) >= 1.4f || CurrentCircle == _firstCircle))
    return false;
  // The released end came close to a wrapped circle, or lies inside the current one.
  float s = CurrentCircle->IsClockwise ? 1.f : -1.f;
  _ropePoint = Point(c.X + CurrentCircle->Radius() * s, c.Y + (CurrentCircle == _firstCircle ? -1.f : 0.f));
  Detach();
  return false;
}

// A drag latches: it must begin with a new touch that hits the rope's end, but then lasts for as
// long as the board is touched, even if the finger leaves the end. Sliding onto an interface
// element ends it, and the end must be hit again.
bool Pointer::IsTouchingRope() {
  if (!_ropeTouchActivated) {
    Rope* rope = CurrentRope();
    if (InputHandler::HasClicked() && rope && rope->EndIsHit()) {
      _ropeTouchActivated = true;
      return true;
    }
    return false;
  }
  if (InputHandler::IsTouching()) return true;
  _ropeTouchActivated = false;
  return false;
}

// Needs a rope on the current circle. Collisions runs before RefreshRope so that the rope is laid
// to the end position left after clamping.
bool Pointer::PointerLineUpdate() {
  bool moved = MousePointerUpdate();
  if (_ropePoint.IsNull) return moved;  // no rope end (never initialised): nothing moves
  _pointerLine.SetLine(CurrentRope()->P1(), _ropePoint);
  Collisions();
  CurrentCircle->RefreshRope(_ropePoint, false);
  return moved;
}

void Pointer::PointerLinePostDetachUpdate() {
  MousePointerUpdate();
  if (_ropePoint.IsNull) return;
  // Refreshed once before P1 is read, so the line starts where the rope now leaves the circle, and
  // again after the clamp.
  CurrentCircle->RefreshRope(_ropePoint, false);
  _pointerLine.SetLine(CurrentRope()->P1(), _ropePoint);
  Collisions();
  CurrentCircle->RefreshRope(_ropePoint, false);
}

void Pointer::PointerLineRenderedUpdate() {
  MousePointerUpdate();
  if (_ropePoint.IsNull) return;
  CurrentCircle->RefreshRope(_ropePoint, false);
  _pointerLine.SetLine(CurrentRope()->P1(), _ropePoint);
  Collisions();
  PointerLineRender();
}

void Pointer::PointerLineRender() {
  // An end exactly on the rim counts as outside, so RefreshRope still gets true there.
  bool inside = G::Distance(_ropePoint, CurrentCircle->Center()) < CurrentCircle->Radius();
  CurrentCircle->RefreshRope(_ropePoint, !inside);
}

// Keeps the segment the end has just travelled, which IsDetachable tests. Normally it runs from
// the last position to the new one; after the current circle changes it starts where the old
// segment meets the new circle's detach tangent, if they meet.
void Pointer::DetachDifferenceLineUpdate(bool detach) {
  if (!detach) {
    _detachDifference.P1->SetPoint(*_detachDifference.P2);
  } else if (CurrentCircle != _firstCircle && CurrentCircle->DetachTangent()) {
    Point x = G::Intersection(*CurrentCircle->DetachTangent(), _detachDifference);
    if (!x.IsNull) _detachDifference.P1->SetPoint(x);
  }
  _detachDifference.P2->SetPoint(_ropePoint);
}

void Pointer::AttachDifferenceLineUpdate() {
  // P1 must take the old end before P2 is overwritten. IsAttachable measures its distances from
  // this P1.
  _attachDifference.P1->SetPoint(*_attachDifference.P2);
  _attachDifference.P2->SetPoint(_ropePoint);
}

// ---------------------------------------------------------------- collisions

void Pointer::Collisions() { _intersecting = _obstacles.ClampRopeEnd(_pointerLine, _ropePoint, CurrentCircle, _collidedInArc); }

void Pointer::RopeCutEffects() {
  if (GameWon) return;
  Rope* rope = CurrentRope();
  if (_intersecting) {
    BoardHooks::Get().RopeBlocked.Raise(_ropePoint.Pos());
    // RopeCut is raised once per blockage, and only when the rope got shorter: going from 5 to 3
    // while blocked raises it, and a further drop to 2 does not. An unblocked frame arms it again,
    // while RopeBlocked is raised on every blocked frame.
    if (!_isRopeCut && _lastFrameRopeLine.Length() > rope->Length()) {
      _isRopeCut = true;
      BoardHooks::Get().RopeCut.Raise(_lastFrameRopeLine.P2->Pos(), _ropePoint.Pos(), _pointerDelta);
    }
  } else {
    BoardHooks::Get().RopeFreed.Raise();
    _isRopeCut = false;
  }
  _lastFrameRopeLine.SetLine(rope->Line());
}

// ---------------------------------------------------------------- tangents

void Pointer::RefreshInnerOuterTangents() {
  if (!CurrentCircle) return;
  // The current circle's tangents come from the circle before it and those of each free circle
  // from the current one; other circles in use keep the tangents they were wrapped with.
  if (CurrentCircle != _firstCircle && CurrentCircle->PreviousCircle)
    CurrentCircle->RefreshAndChooseIOTangents(*CurrentCircle->PreviousCircle);
  for (Circle* c : AllCircles)
    if (c != CurrentCircle && !c->IsUsed) c->RefreshAndChooseIOTangents(*CurrentCircle);
  // The first circle gets the reverse of the current winding until all circles are used, then the
  // current winding itself, ready for the closing move.
  bool all = _winDetection.AllCirclesAreUsed();
  _firstCircle->SetFirstCircleAttachedDegree(all ? CurrentCircle->IsClockwise : !CurrentCircle->IsClockwise);
}

// The searches call this with their own circle and winding, so it does not read CurrentCircle. A
// non-null current and a first circle are required.
void Pointer::RefreshInnerOuterTangents(Circle* current, bool isClockwise) {
  if (current != _firstCircle && current->PreviousCircle)
    current->RefreshAndChooseIOTangents(*current->PreviousCircle, isClockwise);
  for (Circle* c : AllCircles)
    if (c != current && !c->IsUsed) c->RefreshAndChooseIOTangents(*current, isClockwise);
  // The first peg's own winding (clockwise unless key S's solver reversed it).
  _firstCircle->SetFirstCircleAttachedDegree(_winDetection.AllCirclesAreUsed() ? isClockwise : !isClockwise,
                                             _firstCircle->IsClockwise);
}

void Pointer::AttachRope(bool gameWon, bool attachedTan, bool isClockwise, Circle* current, Circle* next) {
  if (!gameWon) {
    Point& p = attachedTan ? next->T1 : next->T2;
    if (p.IsNaN()) p.SetPoint(_ropePoint);
    next->ChooseTangent(attachedTan);
  }
  // Equal windings on both circles take the outer tangent, different ones the inner: attachedTan
  // true with isClockwise false gives the inner. A NaN tangent point was replaced by the rope's
  // end above, before ChooseTangent.
  const Line& tangent = attachedTan == isClockwise ? next->ChosenOuterTangent : next->ChosenInnerTangent;
  current->RefreshRopeOnAttachWithoutRender(*tangent.P2, isClockwise);
}

// ---------------------------------------------------------------- detach

bool Pointer::IsDetachable() {
  const Line* tangent = CurrentCircle == _firstCircle ? nullptr : CurrentCircle->DetachTangent();
  if (!tangent) return false;
  Point x = G::Intersection(_detachDifference, *tangent);
  // Crossing the tangent is not enough: the move must also have started on the attach side, so a
  // crossing in the other direction does not unwrap. The first circle has no tangent here and so
  // never detaches.
  return !x.IsNull && G::PointOnAttachSide(*CurrentCircle, *tangent, *_detachDifference.P1);
}

// The first pass unwraps the current circle without testing it, so callers decide that. Further
// passes follow while the same segment also crosses the next circle's detach tangent: with first,
// A, B wrapped, one fast move can free B and then A, adding 2 to detachCount.
void Pointer::Detach() {
  while (true) {
    if (CurrentCircle != _firstCircle) {
      Circle* c = CurrentCircle;
      ++_run->detachCount;
      c->Highlight(false);
      NextCircle = nullptr;
      c->IsUsed = false;
      if (c->Rope) c->Rope->RemoveMesh();
      _justDetachedCircles.push_back(c);
      c->NextCircle = nullptr;
      // The detached circle keeps its own PreviousCircle and winding.
      CurrentCircle = c->PreviousCircle ? c->PreviousCircle : _firstCircle;
      // Must follow the clearing of IsUsed, since circles in use are skipped and the freed one
      // needs tangents from the new current circle.
      RefreshInnerOuterTangents();
    }
    if (!IsDetachable()) return;
    engine::Log::Debug("Recursive Detach");
  }
}

// ---------------------------------------------------------------- attach

bool Pointer::AttachPreCondition(Circle* c) const {
  if (c->IsUsed || c == CurrentCircle) return false;
  if (!G::PointIsOutSideTangents(*c, *_attachDifference.P1)) return false;
  if (c->IsSibling(CurrentCircle)) return false;
  // Without this, a circle freed moments ago, or one of its siblings, could be wrapped again while
  // the end is still near its tangent.
  for (Circle* j : _justDetachedCircles)
    if (j == c || j->IsSibling(c)) return false;
  return true;
}

// On success leaves its choice in NextCircle and _attachTangentIsClockwise, which Attach reads; on
// failure both keep their old values.
bool Pointer::IsAttachable() {
  if (_collidedInArc) return false;
  _attachCandidates.clear();
  const Point& from = *_attachDifference.P1;
  for (size_t i = 0; i < AllCircles.size(); ++i) {
    Circle* c = AllCircles[i];
    if (!AttachPreCondition(c)) continue;
    const Line* tangent = nullptr;
    bool w = false;
    // A ray counts if the end's last move crossed it, the circle's other ray lies farther from the
    // start of that move, and the real tangent is unblocked. The strict comparisons are opposite,
    // so at most one of the two branches can apply: with outer 0.3 and inner 0.8, only the outer
    // one can.
    if (!G::Intersection(c->OuterTangentToInfinity, _attachDifference).IsNull &&
        G::ProjectDistance(c->InnerTangentToInfinity, from) > G::ProjectDistance(c->OuterTangentToInfinity, from) &&
        !_obstacles.Blocked(c->ChosenOuterTangent, c, CurrentCircle)) {
      tangent = &c->OuterTangentToInfinity;
      w = CurrentCircle->IsClockwise;
    }
    if (!G::Intersection(c->InnerTangentToInfinity, _attachDifference).IsNull &&
        G::ProjectDistance(c->OuterTangentToInfinity, from) > G::ProjectDistance(c->InnerTangentToInfinity, from) &&
        !_obstacles.Blocked(c->ChosenInnerTangent, c, CurrentCircle)) {
      tangent = &c->InnerTangentToInfinity;
      w = !CurrentCircle->IsClockwise;
    }
    if (!tangent) continue;
    _attachCandidates.push_back(
        {i, G::ProjectDistance(*tangent, from), G::Distance(*_pointerLine.P1, *tangent->P1), w});
  }
  if (_attachCandidates.empty()) return false;

  // Tie-break: the ray nearest the end's previous position wins; rays within a tenth of
  // it count as near, and among those the tangent point nearest the current one wins, an
  // exact tie going to the later circle. File order decides nothing else.
  float bestProj = _attachCandidates.front().proj;
  // The smallest distance must be known before any candidate is dropped. With proj 0.50, 0.55,
  // 0.70 and dist 3, 2, 1, the third falls outside 0.60 and the second wins.
  for (const AttachCandidate& a : _attachCandidates) bestProj = std::min(bestProj, a.proj);
  const AttachCandidate* chosen = nullptr;
  for (const AttachCandidate& a : _attachCandidates) {
    if (static_cast<double>(a.proj) > static_cast<double>(bestProj) + 0.1) continue;
    if (!chosen || a.dist <= chosen->dist) chosen = &a;
  }
  NextCircle = AllCircles[chosen->index];
  _attachTangentIsClockwise = chosen->clockwise;
  return true;
}

// Call only after IsAttachable returned true. IsUsed is set before branching, so the tests below
// run with it set; a refused close clears it again.
void Pointer::Attach() {
  ++_run->attachCount;
  NextCircle->IsUsed = true;
  if (NextCircle == _firstCircle)
    FirstCircleAttach();
  else
    RegularCircleAttach();
}

void Pointer::AttachRope(bool gameWon) {
  if (!gameWon) {
    Point& p = _attachTangentIsClockwise ? NextCircle->T1 : NextCircle->T2;
    if (p.IsNaN()) p.SetPoint(_ropePoint);
    NextCircle->ChooseTangent(_attachTangentIsClockwise);
  }
  // Reads CurrentCircle as the circle the rope comes from, so it must run before
  // RegularCircleAttach moves on to the next one.
  const Line& tangent = _attachTangentIsClockwise == CurrentCircle->IsClockwise ? NextCircle->ChosenOuterTangent
                                                                              : NextCircle->ChosenInnerTangent;
  CurrentCircle->RefreshRopeOnAttach(*tangent.P2);
}

void Pointer::RegularCircleAttach() {
  Circle* next = NextCircle;
  next->Highlight(true);
  next->RefreshRopeOnAttachWithoutRender(_ropePoint);
  AttachRope(false);
  // Uses the P2 that AttachRope has just laid, so the two calls cannot be swapped.
  next->SetAttachedDegree(CurrentRope()->P2());
  CurrentCircle->NextCircle = next;
  next->PreviousCircle = CurrentCircle;
  CurrentCircle = next;
  NextCircle = nullptr;
  BoardHooks::Get().Attached.Raise();
  if (PegAuraView* aura = CurrentCircle->Owner()->GetComponentInChildren<PegAuraView>(true)) {
    if (CurrentCircle->HasSiblings() && CurrentCircle->IsSolid)
      aura->PulseInside();
    else
      aura->Pulse();
  }
  // From here on the new circle is current: free circles get tangents from it, the loose rope is
  // laid from it, and the detach segment starts at its own tangent.
  RefreshInnerOuterTangents();
  PointerLineRenderedUpdate();
  DetachDifferenceLineUpdate(true);
  CurrentCircle->RefreshRopeOnAttach(_ropePoint);
  // One fast move can cross several tangents, so the same segment is tested again from the new
  // circle. This ends because each regular attach uses up a circle and the first circle's attach
  // does not recurse.
  if (IsAttachable()) Attach();
}

void Pointer::FirstCircleAttach() {
  // Closing needs all circles used and a rope arriving in the first circle's own winding; one that
  // meets it the other way round is refused.
  if (_winDetection.AllCirclesAreUsed() && NextCircle->IsClockwise == _attachTangentIsClockwise) {
    if (PegAuraView* aura = NextCircle->Owner()->GetComponentInChildren<PegAuraView>(true)) aura->Pulse();
    // Win raises its events before the closing links below are set and before Attached, so
    // handlers do not yet see the chain as a ring.
    Win(true);
    CurrentCircle->NextCircle = NextCircle;
    NextCircle->PreviousCircle = CurrentCircle;
    BoardHooks::Get().Attached.Raise();
  } else {
    // Refused: the attach still counts and still raises PostAttachEvent.
    NextCircle->IsUsed = false;
    _justAttached = false;
  }
}

// ---------------------------------------------------------------- the win

void Pointer::Win(bool naturally) {
  _firstCircle->Highlight(true);
  if (naturally) AttachRope(true);
  GameWon = true;
  GameWinEvent.Raise();
  BoardHooks::Get().Won.Raise();
}

void Pointer::WinnerRotations() {
  float dt = engine::Time::DeltaTime();
  // Smaller circles turn faster: at a 0.02 s frame, a clockwise circle of radius 2 gets -2 and one
  // of radius 1 gets -4.
  for (Circle* c : AllCircles) c->SetRotation({0, 0, (c->IsClockwise ? -1.f : 1.f) * 200.f * dt / c->Radius()});
}

// ---------------------------------------------------------------- spin, indicator, reel-in

void Pointer::CircleRotations() {
  // An attach changes the rope's length abruptly, which would show as a jerk, so that frame only
  // records the new length.
  if (_justAttached) {
    _justAttached = false;
  } else {
    if (_justDetached) _previousLength = CurrentRope()->Length();
    _ropeLengthDiff = CurrentRope()->Length() - _previousLength;
    bool still = _justDetached || InputHandler::HasClicked();
    for (Circle* c : AllCircles) {
      if (!c->HasRope()) continue;
      // Turns the change in rope length into spin: a clockwise circle of radius 1 gets about -28.6
      // when the rope grows by 1.
      float z = (c->IsClockwise ? -1.f : 1.f) * _ropeLengthDiff * 180.f / (c->Radius() * 6.2831855f);
      if (still) z = 0;
      // A NaN rope length would otherwise pass into the circle's rotation.
      if (std::isnan(z)) continue;
      c->SetRotation({0, 0, z});
    }
    _justDetached = false;
  }
  _previousLength = CurrentRope()->Length();
}

void Pointer::RenderIndicator(bool inGame) {
  Rope* rope = CurrentRope();
  // A NaN end has no place to show, so the indicator keeps its last position.
  if (!rope || rope->P2().IsNaN()) return;
  if (_indicator) _indicator->Owner()->SetPosition({rope->P2().X, rope->P2().Y, -0.6f});
  if (!inGame) BoardHooks::Get().RopeFreed.Raise();
}

void Pointer::DetachAll() {
  // One reel-in at a time; a second would pull the same end and unwrap circles alongside the
  // first.
  if (!_isReeling) StartRoutine(SmoothDetach());
}

// Pulls the end to the start of the current rope piece, unwraps that circle, and repeats from the
// piece before it until only the first circle is left. While _isReeling is set MousePointerUpdate
// does nothing, so drag and drift do not compete for the end.
engine::Routine Pointer::SmoothDetach() {
  _isReeling = true;
  float speed = 1;
  while (true) {
    if (CurrentCircle == _firstCircle) {
      _isReeling = false;
      co_return;
    }
    // Kept apart from _ropePoint, so a clamp applied between frames does not hold the reel-in
    // back.
    engine::Vec2 target = _ropePoint.Pos();
    while (G::Distance(Point(target), CurrentRope()->P1()) > 0.1f) {
      engine::Vec2 to = CurrentRope()->P1().Pos() - target;
      float step = 4 * engine::Time::DeltaTime() * speed;
      float len = to.Length();
      // Lands exactly on P1 when one step would reach it, which prevents overshoot; the len == 0
      // test avoids dividing by zero.
      target = len <= step || len == 0 ? CurrentRope()->P1().Pos() : target + to * (step / len);
      _ropePoint = Point(target);
      // Grows by the frame time's share, so 0.02 s takes 1 to 1.02, and carries over from circle
      // to circle: long chains reel in ever faster.
      speed += engine::Time::DeltaTime() * speed;
      co_await engine::Wait::NextFrame();
    }
    _ropePoint = Point::Copy(CurrentRope()->P1());
    Detach();
    // Detach made an earlier circle current, so the pull goes on from the far end of that circle's
    // rope.
    _ropePoint = Point::Copy(CurrentRope()->P2());
  }
}
