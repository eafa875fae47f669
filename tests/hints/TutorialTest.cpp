// Tutorial hands and arrows: the level file's tutorial objects and their
// checks, and the first levels played through the input path: the hands and
// the arrow show what to do and go away once the step is done.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "../board/BoardFixture.h"
#include "app/Paths.h"
#include "app/SolutionPath.h"
#include "engine/Renderers.h"
#include "levels/LevelFile.h"
#include "hints/TutorialArrow.h"
#include "hints/TutorialBuilder.h"
#include "hints/TutorialHand.h"
#include "rope_view/Hand.h"

namespace {
using namespace board_test;

const char* kTwoPegs = R"({ "name": "T", "circles": [
  {"name": "A", "x": 0, "y": 2, "radius": 0.5, "first": true}, {"name": "B", "x": 0, "y": -2, "radius": 0.5}],
  "tutorials": [ %s ] })";

std::string WithTutorials(const std::string& t) {
  std::string s = kTwoPegs;
  return s.replace(s.find("%s"), 2, t);
}

TEST(TutorialObjects, AreReadWrittenBackAndChecked) {
  LevelData level;
  std::string error;
  ASSERT_TRUE(ParseLevelText(WithTutorials(R"({"component": "TutorialHand", "circle": "B"},
      {"component": "NextMovingTutorialHand", "previous": "B", "circle": "A", "pivot": [0, 2], "position": [-1, 2]},
      {"component": "TutorialArrow", "position": [0, 2]})"),
                             "t.json", level, error))
      << error;
  ASSERT_EQ(level.tutorials.size(), 3u);
  EXPECT_EQ(level.tutorials[1].previous, "B");
  EXPECT_EQ(level.tutorials[1].pivot, engine::Vec2(0, 2));
  EXPECT_EQ(level.tutorials[1].position, engine::Vec2(-1, 2));
  LevelData again;
  ASSERT_TRUE(ParseLevelText(LevelToJson(level), "t.json", again, error)) << error;
  ASSERT_EQ(again.tutorials.size(), 3u);
  EXPECT_EQ(again.tutorials[2].component, "TutorialArrow");

  struct Case {
    const char* tutorials;
    const char* message;
  } cases[] = {
      {R"({"component": "Spinner"})", "t.json: tutorials[0].component: must be \"TutorialHand\""},
      {R"({"circle": "B"})", "t.json: tutorials[0].component: missing"},
      {R"({"component": "TutorialHand", "circle": "Z"})", "t.json: tutorials[0].circle: no circle is named \"Z\""},
      {R"({"component": "TutorialHand"})", "t.json: tutorials[0].circle: missing"},
      {R"({"component": "TutorialHand", "circle": "B", "pivot": [0, 0]})",
       "t.json: tutorials[0].pivot: unknown field for a TutorialHand"},
      {R"({"component": "MovingTutorialHand", "circle": "B", "position": [1, 1]})",
       "t.json: tutorials[0].pivot: missing"},
      {R"({"component": "MovingTutorialHand", "circle": "B", "pivot": [1, 1], "position": [1, 1]})",
       "t.json: tutorials[0].position: must lie away from the pivot"},
      {R"({"component": "TutorialArrow", "position": [0, "x"]})", "t.json: tutorials[0].position"},
      {R"(3)", "t.json: tutorials[0]"},
  };
  for (const Case& c : cases) {
    LevelData l;
    std::string err;
    EXPECT_FALSE(ParseLevelText(WithTutorials(c.tutorials), "t.json", l, err)) << c.tutorials;
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
  }
}

template <class T>
T* FindTutorial(LevelSession& s) {
  auto all = s.Engine().FindObjectsOfType<T>();
  for (T* t : all)
    if (typeid(*t) == typeid(T)) return t;
  return nullptr;
}

LevelData Shipped(int n) {
  LevelData l;
  std::string error;
  EXPECT_TRUE(LoadLevelFile(LevelFilePath(n), l, error)) << error;
  return l;
}

TEST(Tutorials, LevelOneShowsGrabThenWrapThenCloseAndEachGoesWhenItsStepIsDone) {
  LevelSession s(Shipped(1));
  s.RunFrames(kSettle);
  auto* grab = FindTutorial<TutorialHand>(s);
  auto* wrap = FindTutorial<MovingTutorialHand>(s);
  auto* close = FindTutorial<NextMovingTutorialHand>(s);
  ASSERT_TRUE(grab && wrap && close);
  EXPECT_GT(grab->Alpha(), 0.3f) << "the grab hand pulses while nobody holds the rope";
  engine::Vec3 at = grab->Owner()->Position();
  EXPECT_NEAR(at.x, s.State().ropeEndX, 1e-3f) << "it points at the rope end";
  EXPECT_EQ(wrap->Alpha(), 0);
  EXPECT_EQ(close->Alpha(), 0);

  // Holding the rope: the grab hand fades, the wrapping hand sweeps round B.
  DragRopeAndHold(s, {{0.9f, 0.5f}});
  s.Touch(LevelSession::Phase::Move, {0.9f, 0.45f});
  s.RunFrames(40);
  EXPECT_EQ(grab->Alpha(), 0);
  EXPECT_TRUE(wrap->IsActive());
  EXPECT_GT(wrap->Alpha(), 0.5f);
  EXPECT_EQ(close->Alpha(), 0);

  // Letting go: the other way round.
  s.Touch(LevelSession::Phase::Up, {0.9f, 0.45f});
  s.RunFrames(40);
  EXPECT_FALSE(wrap->IsActive());
  EXPECT_EQ(wrap->Alpha(), 0);
  EXPECT_GT(grab->Alpha(), 0);

  // B wrapped: the grab and wrap hands are done, the closing hand shows round A.
  DragRopeAndHold(s, {{1.3f, -1.8f}, {1.0f, -3.0f}, {-0.3f, -3.2f}, {-1.3f, -1.8f}});
  ASSERT_EQ(s.State().current, "B");
  s.RunFrames(40);
  EXPECT_EQ(grab->Alpha(), 0);
  EXPECT_EQ(wrap->Alpha(), 0);
  EXPECT_GT(close->Alpha(), 0.5f);

  DragRopeAndHold(s, {{-1.2f, 0.5f}, {0, 2.2f}});
  ASSERT_TRUE(s.State().won);
  s.RunFrames(40);
  EXPECT_EQ(close->Alpha(), 0) << "nothing is left to show after the win";
}

TEST(Tutorials, ASweepingHandStaysUprightAndOnTheScreenBesideAPegNearTheEdge) {
  // Level 2: the closing hand sweeps round C, a peg near the left edge.
  for (bool mirrored : {false, true}) {
    LevelSession s(Shipped(2));
    s.RunFrames(kSettle);
    auto* hand = FindTutorial<NextMovingTutorialHand>(s);
    ASSERT_NE(hand, nullptr);
    if (mirrored) hand->OnChange(false);
    DragRopeAndHold(s, {{2.4f, -0.5f}, {2.2f, -1.9f}, {1.0f, -2.0f}});
    ASSERT_EQ(s.State().current, "B");
    float leftmost = 1e9f, rightmost = -1e9f;
    for (int f = 0; f < 240; ++f) {
      s.RunFrame();
      if (hand->Alpha() < 0.05f) continue;
      engine::SceneObject* picture = hand->HandSprite->Owner();
      // Upright, whichever way the pivot turned: the picture hangs straight below its fingertip.
      EXPECT_NEAR(picture->Rotation().ZDegrees(), 0, 0.01f) << "frame " << f;
      engine::Vec2 centre = s.WorldToScreen({picture->Position().x, picture->Position().y});
      engine::Vec2 tip = s.WorldToScreen({picture->Parent()->Position().x, picture->Parent()->Position().y});
      EXPECT_NEAR(centre.x, tip.x, 0.5f) << "frame " << f;
      EXPECT_LT(centre.y, tip.y) << "frame " << f;
      leftmost = std::min({leftmost, centre.x, tip.x});
      rightmost = std::max({rightmost, centre.x, tip.x});
    }
    EXPECT_GT(leftmost, 0) << "the hand swung off the left edge (mirrored " << mirrored << ")";
    EXPECT_LT(rightmost, 540);
  }
}

// A hand is a finger's size on any screen: in landscape the board fits the
// height and comes out small, so the hand grows to keep the share of the
// screen's short side it has in portrait, its fingertip where it pointed.
TEST(Tutorials, AHandKeepsItsShareOfTheShortSideOnEveryScreenAndPointsWhereItDid) {
  struct Size {
    int w, h;
    float scale;  // how much larger than authored
  };
  const Size sizes[] = {{540, 960, 1}, {1080, 1920, 1}, {1440, 3200, 1}, {1280, 720, 16.0f / 9}, {768, 1024, 4.0f / 3}};
  float portraitShare = 0;
  for (const Size& z : sizes) {
    SCOPED_TRACE(std::to_string(z.w) + "x" + std::to_string(z.h));
    EXPECT_NEAR(TutorialHandSize::ScaleFor({float(z.w), float(z.h)}), z.scale, 1e-4f);
    LevelSessionOptions o;
    o.width = z.w;
    o.height = z.h;
    LevelSession s(Shipped(1), o);
    s.RunFrames(kSettle);
    auto* grab = FindTutorial<TutorialHand>(s);
    ASSERT_NE(grab, nullptr);
    engine::SceneObject* picture = grab->Owner()->FindChild("HandSprite");
    ASSERT_NE(picture, nullptr);
    auto* size = picture->GetComponent<TutorialHandSize>();
    ASSERT_NE(size, nullptr);
    EXPECT_NEAR(size->Scale(), z.scale, 1e-4f);
    // Drawn height against the short side, as in a 540 x 960 portrait.
    float half = kTutorialHandSize * size->Scale() / 2;
    engine::Vec3 c = picture->Position();
    float px = s.WorldToScreen({c.x, c.y + half}).y - s.WorldToScreen({c.x, c.y - half}).y;
    float share = px / float(std::min(z.w, z.h));
    if (portraitShare == 0) portraitShare = share;
    EXPECT_NEAR(share, portraitShare, 0.02f * portraitShare);
    // The fingertip (4 % in from the top of the picture) is still just below and right of the rope end.
    engine::Vec3 root = grab->Owner()->Position();
    float tipY = c.y + half - 0.04f * kTutorialHandSize * size->Scale();
    EXPECT_NEAR(c.x - root.x, 0.08f, 1e-3f);
    EXPECT_NEAR(tipY - root.y, -0.28f, 1e-3f);
  }
}

TEST(Tutorials, ReversingTheFirstCircleMirrorsTheSweepTwiceBackToItsFirstLook) {
  LevelSession s(Shipped(1));
  s.RunFrames(kSettle);
  auto* wrap = FindTutorial<MovingTutorialHand>(s);
  ASSERT_NE(wrap, nullptr);
  float x0 = wrap->Pivot->LocalScale().x;
  wrap->OnChange(false);
  EXPECT_FLOAT_EQ(wrap->Pivot->LocalScale().x, -x0);
  EXPECT_FALSE(wrap->Rotation());
  wrap->OnChange(true);
  EXPECT_FLOAT_EQ(wrap->Pivot->LocalScale().x, x0);
  EXPECT_TRUE(wrap->Rotation());
}

TEST(Tutorials, LevelThreeShowsTheWindingAndATapReversesItAndEndsTheTapHand) {
  Hand::SetHandsCount(0);
  LevelSession s(Shipped(3));
  s.RunFrames(kSettle);
  auto* arrow = FindTutorial<TutorialArrow>(s);
  auto* tap = FindTutorial<ArrowTutorialHand>(s);
  ASSERT_TRUE(arrow && tap);
  EXPECT_FLOAT_EQ(arrow->Alpha(), 0.5f);
  EXPECT_FLOAT_EQ(arrow->ArrowSprite->Owner()->LocalScale().x, -1) << "drawn clockwise like the first circle";
  EXPECT_TRUE(tap->Active());
  EXPECT_GT(tap->Alpha(), 0.9f);

  // A reminder hand on screen hides the tapping hand.
  Hand::SetHandsCount(1);
  s.RunFrames(2);
  EXPECT_FALSE(tap->Active());
  Hand::SetHandsCount(0);
  s.RunFrames(2);
  EXPECT_TRUE(tap->Active());

  // Tapping the first circle reverses it: the arrow fades, turns and comes back; the tap hand is done.
  s.Drag({{-1.3f, 2.4f}}, 0.05f);
  ASSERT_FALSE(s.FindCircle("A")->IsClockwise);
  EXPECT_TRUE(tap->Pressed());
  s.RunFrames(20);
  EXPECT_LT(arrow->Alpha(), 0.3f);
  s.RunFrames(40);
  EXPECT_FLOAT_EQ(arrow->ArrowSprite->Owner()->LocalScale().x, 1);
  EXPECT_GT(arrow->Alpha(), 0.4f);
  EXPECT_FALSE(tap->Active());
  EXPECT_EQ(tap->Alpha(), 0);

  // A second reversal during a flip starts a new flip; the arrow ends at the last direction.
  s.Drag({{-1.3f, 2.4f}}, 0.05f);
  s.RunFrames(10);
  s.Drag({{-1.3f, 2.4f}}, 0.05f);
  s.Drag({{-1.3f, 2.4f}}, 0.05f);
  s.RunFrames(70);
  EXPECT_EQ(s.FindCircle("A")->IsClockwise, false);
  EXPECT_FLOAT_EQ(arrow->ArrowSprite->Owner()->LocalScale().x, 1);
}

// Where a new idea first appears, a hand sweeps the move it needs: it shows
// once the peg before that move is wrapped, its fingertip passes beside the
// peg to take next (never over it, never on the rope end) and turns round it
// the way the rope must wind, and it is gone once that peg is wrapped.
TEST(Tutorials, WhereAnIdeaFirstAppearsAHandSweepsTheMoveAndGoesOnceItIsMade) {
  for (int n : {13, 17, 21, 25, 28, 31, 36, 40}) {
    SCOPED_TRACE("level " + std::to_string(n));
    LevelData level = Shipped(n);
    const TutorialData* sweep = nullptr;
    for (const TutorialData& t : level.tutorials)
      if (t.component == "NextMovingTutorialHand" && !sweep) sweep = &t;
    ASSERT_NE(sweep, nullptr);
    std::vector<SolvedPeg> chain = SearchSolutionChain(level);
    ASSERT_EQ(chain.size(), level.circles.size());
    auto at = [&](const std::string& name) {
      for (size_t i = 0; i < level.circles.size(); ++i)
        if (level.circles[i].name == name)
          for (size_t k = 0; k < chain.size(); ++k)
            if (chain[k].center == engine::Vec2(level.circles[i].x, level.circles[i].y)) return k;
      return chain.size();
    };
    size_t before = at(sweep->previous), next = at(sweep->circle);
    ASSERT_LT(next, chain.size());
    ASSERT_EQ(next, before + 1) << "the hand teaches the move right after its previous peg";

    // Round the solution up to the peg before the move, and hold there.
    std::vector<SolvedPeg> upTo(chain.begin(), chain.begin() + static_cast<long>(next));
    std::vector<engine::Vec2> path = HandSolutionPath(upTo);
    path.pop_back();  // not back onto the first peg
    LevelSession s(level);
    s.RunFrames(kSettle);
    auto* hand = FindTutorial<NextMovingTutorialHand>(s);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->Alpha(), 0) << "nothing to show before its step";
    DragRopeAndHold(s, std::vector<engine::Vec2>(path.begin() + 1, path.end()), 0.06f);
    ASSERT_EQ(s.State().current, sweep->previous);

    const SolvedPeg& peg = chain[next];
    float turned = 0, nearest = 1e9f;
    engine::Vec2 last{};
    bool shown = false;
    for (int f = 0; f < 90; ++f) {
      s.RunFrame();
      engine::Vec3 p = hand->HandSprite->Owner()->Parent()->Position();
      engine::Vec2 tip{p.x, p.y};
      if (hand->Alpha() > 0.5f) {
        shown = true;
        nearest = std::fmin(nearest, (tip - peg.center).Length());
        EXPECT_GT((tip - engine::Vec2(s.State().ropeEndX, s.State().ropeEndY)).Length(), 0.5f) << "frame " << f;
        engine::Vec2 r = last - peg.center, d = tip - last;
        if (f > 0) turned += r.x * d.y - r.y * d.x;
      }
      last = tip;
    }
    EXPECT_TRUE(shown);
    EXPECT_GT(nearest, peg.radius + 0.2f) << "the fingertip passes beside the peg, not over it";
    EXPECT_LT(nearest, peg.radius + 1.0f) << "and close enough to name it";
    EXPECT_EQ(turned < 0, peg.clockwise) << "it turns round the peg the way the rope winds";

    // Making the move puts the hand away: round the peg and halfway on to the next one.
    std::vector<SolvedPeg> withNext(chain.begin(), chain.begin() + static_cast<long>(next) + 1);
    std::vector<engine::Vec2> full = HandSolutionPath(withNext);
    full.pop_back();
    std::vector<engine::Vec2> round(full.begin() + static_cast<long>(path.size()), full.end());
    engine::Vec2 onTo = next + 1 < chain.size() ? chain[next + 1].arrive : chain[0].center;
    round.push_back((round.back() + onTo) * 0.5f);
    DragRopeAndHold(s, round, 0.06f);
    ASSERT_EQ(s.State().current, sweep->circle);
    s.RunFrames(40);
    EXPECT_EQ(hand->Alpha(), 0);
  }
}

}  // namespace
