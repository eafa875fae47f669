/*
 * Computes a peg's tangent points, towards the rope's far end and towards another circle, and
 * keeps its rope piece on them. A new far end enters through RefreshRope or the attach variants,
 * which move Axis.P2; RefreshTangents then derives T1 and T2, picks T by winding and hands it to
 * the rope. Common tangents take a separate path: RefreshInnerOuterTangents measures them, and
 * ChooseIOTangent must follow, or the public tangent lines keep their old values. OnCreate makes
 * the rope and the lines, so it comes before all of this. Touch, win check and spin wait in
 * OnUpdate until IsGameReady is set.
 */
#include "board/Circle.h"

#include <cmath>
#include <cstring>

#include "board/BoardHooks.h"
#include "board/InputHandler.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PhysicsComponents.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "geometry/Float.h"
#include "geometry/Geometry.h"

namespace Geometry {

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kTenDegrees = 0.17453292f;

// Wraps t into [0, length).
float Repeat(float t, float length) {
  // With length 2π, 7 gives about 0.717 and -1 gives about 5.283. A tiny negative t can round up
  // to length itself.
  float r = t - std::floor(t / length) * length;
  return r < 0 ? 0 : (r > length ? length : r);
}
}  // namespace

void Circle::OnCreate() {
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  auto sprites = Owner()->GetComponentsInChildren<engine::SpriteRenderer>(true);
  _opaqueSpriteRenderer = sprites.empty() ? nullptr : sprites.back();
  if (_spriteRenderer) _color = _spriteRenderer->color;

  T = Point::Null();
  T1 = Point::Null();
  T2 = Point::Null();
  engine::Vec3 pos = Owner()->Position();
  _center = Point(pos.x, pos.y);

  engine::Template ropeTemplate = BoardHooks::TemplateOf(BoardHooks::Get().ropeTemplate);
  _gameRope = ropeTemplate.Valid() ? GetEngine().Instantiate(ropeTemplate, GetScene()) : nullptr;
  // May stay null when the template is missing, so the methods below test Rope before using it.
  Rope = _gameRope ? _gameRope->GetComponent<::Rope>() : nullptr;
  if (!Rope) engine::Log::Error("Circle " + Owner()->Name() + " has no rope: the rope template is missing");

  IsClockwise = true;
  IsUsed = false;
  auto* collider = GetComponent<engine::CircleCollider2D>();
  // Only the x scale counts: a peg scaled by 2 without a collider gets radius 1.
  _radius = Owner()->LocalScale().x * (collider ? collider->Radius() : 0.5f);

  // The methods below move only P2 of the axis and of the three radii, so the P1 set here is the
  // point their directions are measured from.
  for (Line* l : {&Axis, &_outerTangent, &_innerTangent, &_outerTangent2, &_innerTangent2, &OuterTangentToInfinity,
                  &InnerTangentToInfinity, &ChosenOuterTangent, &ChosenInnerTangent, &_startRadius, &_endRadius,
                  &_intersectRadius})
    l->SetLine(_center, _center);
  IsGameReady = false;
  // The rope reads the centre, so it is set up once the lines exist.
  if (Rope) Rope->Init(this);
}

void Circle::OnStart() { _circleFadeInCoroutine = StartRoutine(FadeIn()); }

void Circle::OnUpdate() {
  Pointer* pointer = Pointer::Instance.get();
  if (!IsGameReady || !pointer) return;
  if (IsFirstCircle) {
    // The winding can be turned only while the rope still leaves from this first circle.
    if (pointer->CurrentCircle == this && InputHandler::HasClicked() && CircleIsHit()) ChangeFirstCircleRotation();
    ::Rope* current = pointer->CurrentRope();
    // With every circle used, either the rope's end inside this circle or a touch held on it asks
    // for the win, again in each frame while that holds.
    if (pointer->WinDetection().AllCirclesAreUsed() && current &&
        (Geometry::PointIsInsideCircle(*this, current->P2()) || (InputHandler::IsTouching() && CircleIsHit())))
      pointer->WinDetection().TryToWin(this);
  }
  Owner()->SetRotation(Owner()->Rotation() * _rotationQuaternion);
  // The pending spin shrinks towards none: at 60 frames a second each frame takes off 4/60, a
  // fifteenth of what is left.
  _rotationQuaternion = engine::Quat::Slerp(_rotationQuaternion, engine::Quat::Identity(), 4 * engine::Time::DeltaTime());
}

const Line* Circle::DetachTangent() const {
  if (IsFirstCircle) return nullptr;
  return IsOuter() ? &OuterTangentToInfinity : &InnerTangentToInfinity;
}

// The first circle has to be answered before the dereference, because DetachTangent returns null
// for it.
Point Circle::AttachPoint() const {
  if (IsFirstCircle) return Point::Null();
  return *DetachTangent()->P1;
}

void Circle::Init() {
  Pointer* pointer = Pointer::Instance.get();
  if (!pointer) return;
  // Tangents to itself do not exist, so the current circle keeps the lines it has.
  if (pointer->CurrentCircle && pointer->CurrentCircle != this) RefreshInnerOuterTangents(*pointer->CurrentCircle);
  // True is the side for a clockwise reference circle, the winding OnCreate gives.
  ChooseIOTangent(true);
  pointer->RefreshInnerOuterTangents();
}

// Writes the common tangents from circ (P1) to this circle (P2). Each unit normal n is the centre
// direction v turned to the angle whose cosine is c; the tangent points lie at radius times n,
// with the sign flipped on this circle for inner tangents. Radii 1 at (0,0) and (4,0): the first
// outer line has c = 0 and runs (0,1) to (4,1); the first inner one has c = 0.5 and runs
// (0.5,0.87) to (3.5,-0.87).
void Circle::RefreshInnerOuterTangents(const Circle& circ) {
  float x1 = circ._center.X, y1 = circ._center.Y, r1 = circ._radius;
  float x2 = _center.X, y2 = _center.Y, r2 = _radius;
  float d2 = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
  // Also catches equal circles on one centre, where the division by d would be by zero. The old
  // tangents stay.
  if (d2 <= (r1 - r2) * (r1 - r2)) return;  // one circle inside the other
  float d = std::sqrt(d2);
  float vx = (x2 - x1) / d, vy = (y2 - y1) / d;
  Line* slots[4] = {&_outerTangent, &_outerTangent2, &_innerTangent, &_innerTangent2};
  int k = 0;
  // The order must match slots: the outer pair first, then the inner, and within each pair the
  // line to the left of the centre direction first.
  for (int s1 = 1; s1 >= -1; s1 -= 2) {
    float c = (r1 - s1 * r2) / d;
    if (c * c > 1) continue;  // overlapping circles keep their inner tangents
    float h = std::sqrt(std::max(0.f, 1 - c * c));
    for (int s2 = 1; s2 >= -1; s2 -= 2) {
      float nx = vx * c - s2 * h * vy;
      float ny = vy * c + s2 * h * vx;
      slots[k]->SetLine(x1 + r1 * nx, y1 + r1 * ny, x2 + s1 * r2 * nx, y2 + s1 * r2 * ny);
      ++k;
    }
  }
}

// True takes the left-hand line of each pair, seen from the reference circle, which is where the
// rope leaves a clockwise one.
void Circle::ChooseIOTangent(bool whichTan) {
  const Line& outer = whichTan ? _outerTangent : _outerTangent2;
  const Line& inner = whichTan ? _innerTangent : _innerTangent2;
  Geometry::SetLineToInfinity(OuterTangentToInfinity, outer, *outer.P2);
  Geometry::SetLineToInfinity(InnerTangentToInfinity, inner, *inner.P2);
  ChosenOuterTangent.SetLine(outer);
  ChosenInnerTangent.SetLine(inner);
}

void Circle::RefreshAndChooseIOTangents(const Circle& circle) {
  RefreshInnerOuterTangents(circle);
  ChooseIOTangent(circle.IsClockwise);
}

// Takes the given winding in place of the reference circle's own, which stays unchanged.
void Circle::RefreshAndChooseIOTangents(const Circle& circle, bool isClockwise) {
  RefreshInnerOuterTangents(circle);
  ChooseIOTangent(isClockwise);
}

void Circle::RefreshTangents(bool render) { RefreshTangents(render, IsClockwise); }

// Finds both tangent points from the far end and stores the given winding through ChooseTangent,
// so passing one is not a mere trial. Centre (0,0), radius 1 and far end (2,0) give _cos 0.5 and
// _sin 0.87, hence T1 (0.5,0.87) and T2 (0.5,-0.87).
void Circle::RefreshTangents(bool render, bool isClockwise) {
  float l = Axis.Length();
  float r = _radius;
  // A far end inside the circle gives non-numbers on purpose: the rope is then hidden.
  _cos = std::fabs(r / l);
  _sin = std::fabs(std::sqrt(l * l - r * r) / l);
  const Point& c = _center;
  const Point& f = *Axis.P2;
  float dx = c.X - f.X, dy = c.Y - f.Y;
  T1.SetPoint(c.X + (r * _sin * dy - r * _cos * dx) / l, c.Y + (-r * _cos * dy - r * _sin * dx) / l);
  T2.SetPoint(c.X + (-r * _cos * dx - r * _sin * dy) / l, c.Y + (r * _sin * dx - r * _cos * dy) / l);
  ChooseTangent(isClockwise);
  if (!Rope) return;
  if (render) {
    RefreshRay();
    Rope->RefreshMesh();
  } else {
    // The non-number from a far end inside the circle arrives here in T; the rope comes back once
    // a later far end lies outside.
    if (std::isnan(T.X))
      Rope->Disable();
    else
      Rope->Enable();
    RefreshRay();
  }
}

void Circle::ChooseTangent(bool isClockWise) {
  IsClockwise = isClockWise;
  T = Point::Copy(isClockWise ? T1 : T2);
  if (Rope) Rope->SetP1(T);
}

// Needs a rope and does not check for one: RefreshTangents returns early without it. It also moves
// the end of the wrapped arc to where the rope now leaves.
void Circle::RefreshRay() {
  Rope->SetLine(T, *Axis.P2);
  _endRadius.P2->SetPoint(Rope->P1());
}

void Circle::RefreshRope(const Point& p, bool render) {
  // p may be one of our own points: copy it before writing.
  Point far = p;
  // Axis.P2 has to move before RefreshTangents, which reads the far end from there and not from
  // the rope.
  Axis.P2->SetPoint(far);
  if (Rope) Rope->SetP2(far);
  RefreshTangents(render);
}

void Circle::RefreshRopeOnAttachWithoutRender(const Point& p) { RefreshRope(p, false); }

void Circle::RefreshRopeOnAttachWithoutRender(const Point& p, bool isClockwise) {
  Point far = p;
  Axis.P2->SetPoint(far);
  if (Rope) Rope->SetP2(far);
  RefreshTangents(false, isClockwise);
}

// The ends are settled first, without drawing, and only then is the rope told to take its attached
// positions.
void Circle::RefreshRopeOnAttach(const Point& p) {
  RefreshRopeOnAttachWithoutRender(p);
  if (Rope) Rope->SetPositionsOnAttach();
}

void Circle::RefreshRopeOnAttach(const Point& p, bool isClockwise) {
  RefreshRopeOnAttachWithoutRender(p, isClockwise);
  if (Rope) Rope->SetPositionsOnAttach();
}

// Stores a point, not an angle: it marks the start of the wrapped arc, and IntersectionIsInBounds
// measures its direction later.
void Circle::SetAttachedDegree(const Point& point) { _startRadius.P2->SetPoint(point); }

void Circle::SetFirstCircleAttachedDegree(bool otherCircleClockWise) {
  SetFirstCircleAttachedDegree(otherCircleClockWise, IsClockwise);
}

void Circle::SetFirstCircleAttachedDegree(bool otherCircleClockWise, bool isClockwise) {
  // Equal windings join along an outer tangent, opposite ones along an inner. P2 lies on this
  // circle, so the chosen lines must already be those for the other circle.
  const Line& line = otherCircleClockWise == isClockwise ? ChosenOuterTangent : ChosenInnerTangent;
  _startRadius.P2->SetPoint(*line.P2);
}

float Circle::AngleCache::Of(const Line& l) {
  // Bit for bit, so -0 and +0 (which atan2 tells apart) never share an answer.
  const float ends[4] = {l.P1->X, l.P1->Y, l.P2->X, l.P2->Y};
  uint32_t now[4];
  std::memcpy(now, ends, sizeof now);
  // The known flag guards the first call, since bits starts as zeros, which a line from (0,0) to
  // (0,0) also has. Compared as integers, non-number ends match themselves too.
  if (!known || now[0] != bits[0] || now[1] != bits[1] || now[2] != bits[2] || now[3] != bits[3]) {
    for (int i = 0; i < 4; ++i) bits[i] = now[i];
    known = true;
    angle = l.Angle();
  }
  return angle;
}

// Measures the arc's end and p from the start, shifted by k so that the 10 degree margin before
// the start does not wrap around. Counter-clockwise from 0 to 90 degrees, e is 110: p at -5 gives
// q = 5 and is inside, p at 105 gives 115 and is outside. Clockwise the shift is negative and the
// comparison turns round: from 90 to 0, e is 250 and p at 45 gives 305, inside.
bool Circle::IntersectionIsInBounds(const Point& p) {
  _intersectRadius.P2->SetPoint(p);
  float k = IsClockwise ? -kTenDegrees : kTenDegrees;
  // The arc's ends move only when the rope does; the search asks about them far more often.
  float base = kTwoPi - _startAngle.Of(_startRadius) + k;
  float e = Repeat(base + _endAngle.Of(_endRadius) + k, kTwoPi);
  float q = Repeat(base + _intersectRadius.Angle(), kTwoPi);
  return IsClockwise ? q > e : q < e;
}

// Reads only this circle's own list, so the relation holds both ways only if both circles name
// each other.
bool Circle::IsSibling(const Circle* c) const {
  bool found = false;
  for (const Circle* s : Siblings) found |= s == c;
  return found;
}

Point Circle::ClosestIntersection(const Line& line) {
  return Geometry::ClosestIntersection(*this, _center, _radius, *line.P1, *line.P2);
}
Point Circle::FarthestIntersection(const Line& line) {
  return Geometry::FarthestIntersection(*this, _center, _radius, *line.P1, *line.P2);
}
Point Circle::ClosestIntersection(const ::Rope& rope) { return ClosestIntersection(rope.Line()); }
Point Circle::FarthestIntersection(const ::Rope& rope) { return FarthestIntersection(rope.Line()); }
std::array<Point, 2> Circle::Intersections(const Line& line) {
  return Geometry::LineSegmentCircleIntersections(*this, _center, _radius, line);
}
std::array<Point, 2> Circle::Intersections(const ::Rope& rope) { return Intersections(rope.Line()); }

// Tells where the touch position lies, not whether a finger is down; callers pair it with
// HasClicked or IsTouching. Every collider at the point is looked at, so an overlapping one does
// not hide the peg.
bool Circle::CircleIsHit() const {
  engine::Camera* cam = BoardHooks::Get().MainCamera();
  if (!cam) return false;
  engine::Vec3 w = cam->ScreenToWorldPoint(InputHandler::GetTouchPosition());
  for (auto* hit : engine::Physics2D::OverlapPointAll(w.xy()))
    if (hit->Owner()->GetComponent<Circle>() == this) return true;
  return false;
}

bool Circle::CircleIsClicked() const { return InputHandler::HasClicked() && CircleIsHit(); }
bool Circle::CircleIsPressed() const { return InputHandler::IsTouching() && CircleIsHit(); }

void Circle::ChangeFirstCircleRotation() {
  // T1 and T2 already fit the present far end, so turning only swaps between them. The pointer
  // refreshes its tangents before the events, so listeners find the new winding in place.
  ChooseTangent(!IsClockwise);
  if (Pointer* pointer = Pointer::Instance.get()) pointer->RefreshInnerOuterTangents();
  OnFirstCircleRotationChange.Raise(IsClockwise);
  BoardHooks::Get().FirstCircleTurned.Raise();
}

void Circle::SetRotation(engine::Vec3 rotation) {
  // Replaces any spin still pending; OnUpdate does the turning.
  _rotationQuaternion = engine::Quat::Euler(rotation.x, rotation.y, rotation.z);
}

void Circle::Highlight(bool highlight) {
  // Two fades at once would both write the overlay's alpha, so the old one ends and the new one
  // starts from the alpha it left.
  if (_highlightCoroutine) StopRoutine(_highlightCoroutine);
  _highlightCoroutine = StartRoutine(HighlightCoroutine(highlight));
}

engine::Routine Circle::HighlightCoroutine(bool highlight) {
  engine::SpriteRenderer* overlay = _opaqueSpriteRenderer;
  if (!overlay) co_return;
  // At 5 per second from wherever the overlay stands: a fifth of a second, then the target.
  const float duration = 0.2f;
  float target = highlight ? 1.f : 0.f;
  engine::Color remembered = overlay->color;
  float remaining = duration;
  while (remaining > 0 && !Float::RelativelyEqual(overlay->color.a, target)) {
    // Interpolates from the alpha at the start, not the last frame's: from 0.5 to 1 with 0.1 s
    // left it is 0.75.
    overlay->color = remembered.WithAlpha(engine::Lerp(remembered.a, target, (duration - remaining) / duration));
    remaining -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  overlay->color = remembered.WithAlpha(target);
}

engine::Routine Circle::FadeIn() {
  engine::SpriteRenderer* sprite = _spriteRenderer;
  if (!sprite) co_return;
  const float duration = 0.2f;
  float remaining = duration;
  engine::Color start = _color.WithAlpha(0);
  engine::Color target = _color;
  while (remaining > 0) {
    sprite->color = engine::Lerp(start, target, (duration - remaining) / duration);
    remaining -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  // The last pass of the loop stops short of the full colour, so it is set exactly here.
  sprite->color = target;
}

void Circle::ChangeRadius(float newRadius) {
  engine::Vec3 s = Owner()->LocalScale();
  // Uses the old radius, so it must come before the assignment below: going from 0.5 to 0.75
  // scales the object by 1.5.
  float f = newRadius / _radius;
  Owner()->SetLocalScale({s.x * f, s.y * f, s.z * f});
  _radius = newRadius;
  RefreshTangents(true);
}

void Circle::ChangeCoordinates(float newX, float newY) {
  _center.SetPoint(newX, newY);
  RefreshTangents(true);
}

}  // namespace Geometry
