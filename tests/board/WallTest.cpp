// Walls: the outline comes from the corner markers at creation and stays there.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "board/Wall.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"

using namespace board_test;

namespace {

// Gives null for no wall and also for several, so a test never picks one of many by chance.
Wall* OnlyWall(LevelSession& s) {
  auto walls = s.Engine().FindObjectsOfType<Wall>();
  return walls.size() == 1 ? walls[0] : nullptr;
}

// The order of the ends matters: a side running from b to a fails even though it covers the same
// segment.
void ExpectSide(const Geometry::Line& side, engine::Vec2 a, engine::Vec2 b, const char* what) {
  EXPECT_NEAR(side.P1->X, a.x, 1e-4f) << what;
  EXPECT_NEAR(side.P1->Y, a.y, 1e-4f) << what;
  EXPECT_NEAR(side.P2->X, b.x, 1e-4f) << what;
  EXPECT_NEAR(side.P2->Y, b.y, 1e-4f) << what;
}

}  // namespace

TEST(Wall, RotatedMarkersGiveARotatedOutline) {
  // A square turned by 45 degrees around (1, 1).
  WallData w;
  w.name = "Diamond";
  engine::Vec2 ul{1, 2}, ur{2, 1}, ll{0, 1}, lr{1, 0};
  // The corners go upper left, upper right, lower left, lower right, row by row and not around the
  // outline.
  w.corners = {ul, ur, ll, lr};
  LevelSession s(Level({FirstPeg("A", 0, 5)}, {w}));
  Wall* wall = OnlyWall(s);
  ASSERT_NE(wall, nullptr);
  // The sides are stored as top, bottom, left, right; the first two run from left to right, the
  // others from top to bottom.
  ExpectSide(*wall->Lines()[0], ul, ur, "top");
  ExpectSide(*wall->Lines()[1], ll, lr, "bottom");
  ExpectSide(*wall->Lines()[2], ul, ll, "left");
  ExpectSide(*wall->Lines()[3], ur, lr, "right");
  // The sprite is turned with it and covers the square.
  auto* sprite = wall->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  // The top side runs from (1, 2) to (2, 1), direction (1, -1), which is an angle of -45 degrees.
  EXPECT_NEAR(wall->Owner()->Rotation().ZDegrees(), -45, 1e-3f);
  EXPECT_NEAR(sprite->sprite.size.x, std::sqrt(2.f), 1e-4f);
  EXPECT_NEAR(sprite->sprite.size.y, std::sqrt(2.f), 1e-4f);
  // The centre is the mean of the corners: x = (1 + 2 + 0 + 1) / 4 = 1, and y likewise.
  EXPECT_NEAR(wall->Owner()->Position().x, 1, 1e-4f);
  EXPECT_NEAR(wall->Owner()->Position().y, 1, 1e-4f);
}

TEST(Wall, MovingTheWallAfterCreationKeepsItsSides) {
  LevelSession s(Level({FirstPeg("A", 0, 4)}, {Box("W", 1.5f, -1, 4, -0.5f)}));
  Wall* wall = OnlyWall(s);
  ASSERT_NE(wall, nullptr);
  wall->Owner()->SetPosition({40, 40, 0});
  // Both the wall and one of its markers move, so sides recomputed from either would show.
  wall->UpperLeftTransform->SetPosition({-40, -40, 0});
  ExpectSide(*wall->Lines()[0], {1.5f, -0.5f}, {4, -0.5f}, "top");

  // And it still holds the rope where it was made.
  s.RunFrames(kSettle);
  DragRopeAndHold(s, {{3, -4}});
  auto st = s.State();
  // The finger is below the wall at x = 3, within its span of 1.5 to 4, and the end stops on the
  // top side.
  EXPECT_NEAR(st.ropeEndY, -0.5f, 1e-3f);
  EXPECT_TRUE(s.GetPointer()->IsIntersecting());
}

TEST(Wall, FadesInFromTransparent) {
  LevelSession s(Level({FirstPeg("A", 0, 4)}, {Box("W", 1.5f, -1, 4, -0.5f)}));
  auto* sprite = OnlyWall(s)->GetComponent<engine::SpriteRenderer>();
  // Read before the first frame, while the sprite still has its full colour; after that the fade
  // has lowered the alpha.
  engine::Color full = sprite->color;
  s.RunFrame();
  EXPECT_LT(sprite->color.a, 0.2f);
  s.RunFrames(20);
  // Exact equality: by frame 21 the fade has put back the very colour it started from, not one
  // close to it.
  EXPECT_EQ(sprite->color, full);
}
