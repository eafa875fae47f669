// Small levels made in code and helpers that play them through LevelSession.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/LevelSession.h"
#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/Camera.h"
#include "engine/PhysicsComponents.h"
#include "flow/MainCamera.h"
#include "LevelFixture.h"
#include "rope_view/RopeEnd.h"

namespace board_test {

using fixture::Box;
using fixture::FirstPeg;
using fixture::Peg;

inline LevelData Level(std::vector<CircleData> circles, std::vector<WallData> walls = {}, float halfHeight = 8) {
  LevelData l;
  l.name = "Fixture";
  l.cameraHalfHeight = halfHeight;
  l.circles = std::move(circles);
  l.walls = std::move(walls);
  return l;
}

inline const CircleState& CircleOf(const BoardState& s, const std::string& name) {
  for (const auto& c : s.circles)
    if (c.name == name) return c;
  static CircleState none;
  ADD_FAILURE() << "no circle " << name;
  return none;
}

inline engine::Vec2 RopeEndOf(LevelSession& s) {
  auto st = s.State();
  return {st.ropeEndX, st.ropeEndY};
}

/// The current rope's grab area must sit on its free end with the authored radius;
/// the rope end component places and sizes it.
inline ::testing::AssertionResult GrabAreaOnRopeEnd(LevelSession& s) {
  Pointer* p = s.GetPointer();
  if (!p || !p->CurrentRope()) return ::testing::AssertionFailure() << "no pointer";
  Rope* rope = p->CurrentRope();
  RopeEnd* end = RopeEndOfPiece(*rope);
  if (!end) return ::testing::AssertionFailure() << "the rope has no RopeEnd";
  engine::Vec3 at = end->Owner()->Position();
  float dx = at.x - rope->P2().X, dy = at.y - rope->P2().Y;
  if (std::sqrt(dx * dx + dy * dy) > 0.01f)
    return ::testing::AssertionFailure() << "the RopeEnd grab area is at (" << at.x << ", " << at.y
                                         << ") but the rope end is at (" << rope->P2().X << ", " << rope->P2().Y
                                         << "): RopeEnd does not follow its rope yet";
  auto* collider = end->GetComponent<engine::CircleCollider2D>();
  float want = MainCamera::Instance()->orthographicSize * 4 / 10;
  if (!collider || std::fabs(collider->Radius() - want) > 1e-4f)
    return ::testing::AssertionFailure() << "the RopeEnd grab radius is not half-height * 4 / 10";
  return ::testing::AssertionSuccess();
}

/// Grabs the rope end where it is, drags along the points (steps of at most `step`), releases.
inline void DragRope(LevelSession& s, std::vector<engine::Vec2> points, float step = 0.2f) {
  ASSERT_TRUE(GrabAreaOnRopeEnd(s));
  points.insert(points.begin(), RopeEndOf(s));
  s.Drag(points, step);
}

/// As DragRope, but keeps holding at the last point (no release).
inline void DragRopeAndHold(LevelSession& s, std::vector<engine::Vec2> points, float step = 0.2f) {
  ASSERT_TRUE(GrabAreaOnRopeEnd(s));
  engine::Vec2 at = RopeEndOf(s);
  s.Touch(LevelSession::Phase::Down, at);
  s.RunFrame();
  for (auto to : points) {
    float len = (to - at).Length();
    int n = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int k = 1; k <= n; ++k) {
      s.Touch(LevelSession::Phase::Move, at + (to - at) * (static_cast<float>(k) / n));
      s.RunFrame();
    }
    at = to;
  }
}

/// Frames for the first drop to settle at the rest point.
constexpr int kSettle = 30;

}  // namespace board_test

namespace board_test {

/// A first peg above a second: the rope hangs on A's right side and wraps B
/// clockwise when swept right-to-left below it (B's outer ray is x = 1, y < -2).
inline LevelData Column(std::vector<WallData> walls = {}, float bRadius = 1) {
  return Level({FirstPeg("A", 0, 4), Peg("B", 0, -2, bRadius)}, std::move(walls));
}
/// Wraps B of Column() and holds the rope end at (0, -4).
inline void WrapB(LevelSession& s) { DragRopeAndHold(s, {{2, -4}, {0, -4}}); }

/// Four small pegs on a quarter arc, first at the top; each is wrapped clockwise in turn.
inline LevelData Arc() {
  auto at = [](const std::string& name, float deg, bool first) {
    float rad = deg * engine::kDeg2Rad;
    return Peg(name, 4 * std::cos(rad), 4 * std::sin(rad), 0.4f, first);
  };
  return Level({at("A", 90, true), at("B", 60, false), at("C", 30, false), at("D", 0, false)}, {}, 10);
}
/// Waypoints that wrap B of Arc(), ending on the centre side of it.
inline const std::vector<engine::Vec2>& ArcWrapB() {
  static const std::vector<engine::Vec2> p{{0.4f, 5.5f}, {3.0f, 5.5f}, {3.0f, 3.0f}};
  return p;
}
/// The same, going on to wrap C, then D, ending on the centre side of all three.
inline const std::vector<engine::Vec2>& ArcWrapBThenCThenD() {
  static const std::vector<engine::Vec2> p = [] {
    std::vector<engine::Vec2> v = ArcWrapB();
    v.insert(v.end(), {{5, 2.5f}, {5, 0.5f}, {5.5f, -1}, {3.5f, -1}, {2, -2}});
    return v;
  }();
  return p;
}

}  // namespace board_test
