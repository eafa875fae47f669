// The rope-length meter: its number format, the sums as the rope wraps and
// unwraps through the input path, the freeze at the win, and a fresh count on
// every new level's pointer.
#include "BoardFixture.h"

#include <limits>

#include "app/GameSession.h"
#include "board/RopeLengthCalculator.h"
#include "flow/BaseSceneController.h"

namespace {
using namespace board_test;

TEST(RopeLengthMeter, WritesTwoDecimalsWithAPointWhateverTheLocale) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0, "0.00"}, {3, "3.00"}, {1.5f, "1.50"}, {12.344f, "12.34"}, {0.996f, "1.00"},
               {-1.5f, "-1.50"}, {-0.001f, "0.00"}, {std::numeric_limits<float>::quiet_NaN(), "0.00"}};
  for (const Case& c : cases) EXPECT_EQ(RopeLengthCalculator::FormatMeters(c.value), c.text) << c.value;
  EXPECT_EQ(RopeLengthCalculator::MeterText(4), "Rope Length : <b>4.00m</b> ");
}

RopeLengthCalculator* AddMeter(LevelSession& s) {
  return s.Engine().CreateObject("Meter")->AddComponent<RopeLengthCalculator>();
}

TEST(RopeLengthMeter, AWrapAddsTheTautPieceAndAnUnwrapTakesItOff) {
  LevelSession s(Column());
  RopeLengthCalculator* meter = AddMeter(s);
  s.RunFrames(kSettle);
  EXPECT_FLOAT_EQ(meter->TotalRopeLength, 0);
  EXPECT_NEAR(meter->CurrentRopeLength, s.GetPointer()->CurrentRope()->Length(), 1e-4f);

  // A's piece runs from (1, 4) to (1, -2) once B is wrapped: 6 units.
  WrapB(s);
  ASSERT_EQ(s.State().current, "B");
  EXPECT_NEAR(meter->TotalRopeLength, 6, 1e-3f);
  s.RunFrames(12);  // held still: the live piece is read every frame
  EXPECT_NEAR(meter->CurrentRopeLength, s.GetPointer()->CurrentRope()->Length(), 1e-4f);  // past the next tenth-of-a-second sample
  float live = meter->TotalRopeLength + meter->CurrentRopeLength;
  EXPECT_NEAR(meter->Shown(), live, 0.05f);
  EXPECT_EQ(s.State().effects.ropeLengthText, meter->Text());
  EXPECT_EQ(meter->Text(), RopeLengthCalculator::MeterText(meter->Shown()));

  // Pull back across B's tangent: unwrapped, the 6 units come off again.
  DragRopeAndHold(s, {{2, -4}, {2.5f, 0}});
  ASSERT_EQ(s.State().current, "A");
  EXPECT_NEAR(meter->TotalRopeLength, 0, 1e-3f);
}

TEST(RopeLengthMeter, TheReelInIsCountedFromTheRopeItLeaves) {
  LevelSession s(Column());
  RopeLengthCalculator* meter = AddMeter(s);
  s.RunFrames(kSettle);
  WrapB(s);
  ASSERT_NEAR(meter->TotalRopeLength, 6, 1e-3f);
  s.Touch(LevelSession::Phase::Up, RopeEndOf(s));
  s.RunFrame();
  s.TapKey("D");  // the reel-in unwraps without the detach callbacks
  s.RunFrames(240);
  ASSERT_EQ(s.State().current, "A");
  EXPECT_NEAR(meter->TotalRopeLength, 0, 1e-3f);
}

TEST(RopeLengthMeter, FreezesAtTheWinAndStartsAgainOnTheNextLevelsPointer) {
  GameSessionOptions o;
  LevelData one = Column(), two = Column();
  one.name = "Level 1";
  two.name = "Level 2";
  o.levels = {one, two};
  GameSession s(o);
  ASSERT_TRUE(s.Ok()) << s.Error();
  ASSERT_TRUE(s.RunUntil([&s] { return s.GetPointer() && s.GetPointer()->IsGameReady; }, 300));
  RopeLengthCalculator* meter = s.Engine().FindObjectOfType<RopeLengthCalculator>();
  ASSERT_NE(meter, nullptr) << "the interface shows the meter";
  s.TapKey("S");
  ASSERT_TRUE(s.GetPointer()->GameWon);
  EXPECT_FALSE(meter->Counting());
  float frozen = meter->TotalRopeLength + meter->CurrentRopeLength;
  EXPECT_NEAR(frozen, 12, 1e-3f) << "both straight pieces of the loop, 6 units each";
  s.RunSeconds(1);
  EXPECT_FLOAT_EQ(meter->TotalRopeLength + meter->CurrentRopeLength, frozen);
  EXPECT_EQ(meter->Text(), RopeLengthCalculator::MeterText(meter->Shown()));

  Pointer* first = s.GetPointer();
  s.Tap({2.2f, -4.0f});
  ASSERT_TRUE(s.RunUntil(
      [&s, first] {
        Pointer* p = s.GetPointer();
        return p && p != first && p->IsGameReady && BaseSceneController::CurrentLevelIndex() == 2;
      },
      600));
  s.RunFrames(40);  // the rope end has dropped to rest
  EXPECT_TRUE(meter->Counting());
  EXPECT_FLOAT_EQ(meter->TotalRopeLength, 0);
  EXPECT_NEAR(meter->CurrentRopeLength, s.GetPointer()->CurrentRope()->Length(), 1e-4f);
}

}  // namespace
