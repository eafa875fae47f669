// Hint lines: built hidden from the level's hint asset, revealed one per call
// in asset order, faded in over about a second, gone with their level.
#include <gtest/gtest.h>

#include <cmath>

#include "../flow/FlowFixture.h"
#include "app/LevelSession.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneObject.h"
#include "hints/HintFader.h"
#include "hints/LevelHintLoader.h"

using namespace flowtest;

namespace {
using engine::AlphaKey;

// Each inner list is one hint, given as the corner points of its line in board coordinates.
LevelData WithHints(int number, std::vector<std::vector<engine::Vec2>> hints) {
  LevelData l = Level(number);
  l.hints = std::move(hints);
  return l;
}

// One hint of two points and one of three, so that both a straight and a bent line get their
// halfway point checked.
const std::vector<std::vector<engine::Vec2>> kTwoHints = {{{0, 2}, {1.5f, -1}}, {{1.5f, -1}, {0.5f, -2}, {-1, -2}}};

// Gives null for a rope that is gone as well as for one without a line renderer, so callers check
// the result before using it.
engine::LineRenderer* Line(const engine::Ref<engine::SceneObject>& rope) {
  return rope ? rope->GetComponent<engine::LineRenderer>() : nullptr;
}

// Counts only lines that still exist and are switched on themselves. A reference whose object was
// destroyed tests false and is skipped.
int ActiveLines(const LevelHintLoader& loader) {
  int n = 0;
  for (auto& r : loader.HintRopes())
    if (r && r->ActiveSelf()) ++n;
  return n;
}
}  // namespace

TEST(HintLines, BuiltHiddenInTheirLevelWithTheHintLook) {
  LevelSession s(WithHints(1, kTwoHints));
  // The loader and its lines are looked at only after a few frames, which give the level time to
  // build them.
  s.RunFrames(3);
  LevelHintLoader* loader = LevelHintLoader::Instance.get();
  ASSERT_NE(loader, nullptr);
  ASSERT_EQ(loader->HintLineCount(), 2);
  EXPECT_EQ(loader->ShownHintCount(), 0);
  EXPECT_EQ(ActiveLines(*loader), 0);

  engine::SceneObject* first = loader->HintRopes()[0].get();
  EXPECT_EQ(first->Name(), "HintRope");
  EXPECT_EQ(first->GetScene(), loader->GetScene()) << "the lines belong to their level";
  engine::LineRenderer* line = Line(loader->HintRopes()[0]);
  ASSERT_NE(line, nullptr);
  // A two-point hint runs through its midpoint, every point at depth 0.5.
  std::vector<engine::Vec3> expected{{0, 2, 0.5f}, {0.75f, 0.5f, 0.5f}, {1.5f, -1, 0.5f}};
  // Compared exactly, which works because these halves have exact float values. The bent line
  // below needs a tolerance.
  EXPECT_EQ(line->positions, expected);
  EXPECT_FLOAT_EQ(line->widthMultiplier, 0.15f);
  EXPECT_EQ(line->sortingOrder, 1);
  EXPECT_FLOAT_EQ(line->color.r, 214.0f / 255);
  // Each key is alpha first, then the position along the line from 0 to 1: softer at both ends,
  // strongest in the middle.
  std::vector<AlphaKey> keys{{150.0f / 255, 0}, {215.0f / 255, 0.5f}, {150.0f / 255, 1}};
  EXPECT_EQ(line->alphaKeys, keys);
  // Seen on the board: even its softest part stands out at 3 : 1 from the lightest
  // navy of the background (the top of its gradient, #262B48).
  auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  // The weights apply to linear light, so each channel is converted from sRGB first. The ratio
  // below adds 0.05 to both sides, as the WCAG contrast formula does.
  auto luminance = [&](engine::Color c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  };
  const engine::Color board{0x26 / 255.0f, 0x2B / 255.0f, 0x48 / 255.0f, 1};
  for (const AlphaKey& k : line->alphaKeys) {
    // Blends the line over the board as drawing does: at alpha 150/255 about 59 % of the line's
    // colour shows.
    engine::Color seen = engine::Lerp(board, line->color, k.alpha);
    EXPECT_GE((luminance(seen) + 0.05f) / (luminance(board) + 0.05f), 3.0f) << "at " << k.time;
  }
  // A longer hint keeps its corners and gains the point halfway along it.
  std::vector<engine::Vec3> bent{{1.5f, -1, 0.5f}, {0.5f, -2, 0.5f}, {0.4571068f, -2, 0.5f}, {-1, -2, 0.5f}};
  // The pieces are 1.4142 and 1.5 long, so halfway is 1.4571 along. That is 0.0429 past the corner
  // at x = 0.5, which gives x = 0.4571.
  const auto& got = Line(loader->HintRopes()[1])->positions;
  ASSERT_EQ(got.size(), bent.size());
  for (size_t i = 0; i < bent.size(); ++i) EXPECT_NEAR((got[i] - bent[i]).Length(), 0, 1e-4f) << i;
}

// The call after the last line must change nothing, so two hints give 1, 2, 2. An empty list stays
// at 0 however often it is called.
TEST(HintLines, RevealedOneByOneInOrderThenNothing) {
  struct Case {
    std::vector<std::vector<engine::Vec2>> hints;
    std::vector<int> shownAfterEachCall;
  } cases[] = {
      {kTwoHints, {1, 2, 2}},
      {{}, {0, 0}},
  };
  for (const Case& c : cases) {
    LevelSession s(WithHints(1, c.hints));
    s.RunFrames(3);
    LevelHintLoader* loader = LevelHintLoader::Instance.get();
    ASSERT_NE(loader, nullptr);
    for (size_t i = 0; i < c.shownAfterEachCall.size(); ++i) {
      loader->ShowHint();
      EXPECT_EQ(loader->ShownHintCount(), c.shownAfterEachCall[i]) << c.hints.size() << " hints, call " << i;
      EXPECT_EQ(ActiveLines(*loader), c.shownAfterEachCall[i]);
      // With nothing shown, the index below would be -1. Otherwise count - 1 is the newest line,
      // and finding it active proves the asset order.
      if (c.shownAfterEachCall[i] > 0) {
        EXPECT_TRUE(loader->HintRopes()[c.shownAfterEachCall[i] - 1]->ActiveSelf());
      }
    }
  }
}

TEST(HintLines, ALevelWithoutAHintAssetHasNoLines) {
  LevelSession s(Level(1));
  s.RunFrames(3);
  // The loader exists even with no lines to hold, so callers can still ask it for a hint.
  ASSERT_NE(LevelHintLoader::Instance, nullptr);
  EXPECT_EQ(LevelHintLoader::Instance->HintLineCount(), 0);
  LevelHintLoader::Instance->ShowHint();
  EXPECT_EQ(LevelHintLoader::Instance->ShownHintCount(), 0);
}

// The fader alone: a hidden line shown, then frames of a chosen length.
TEST(HintLines, FadeRunsFromTransparentToTheFullLookAndSnapsOnlyAbove099) {
  engine::Engine e;
  engine::SceneObject* obj = e.CreateObject("HintRope");
  auto* line = obj->AddComponent<engine::LineRenderer>();
  std::vector<AlphaKey> full{{0.2f, 0}, {0.4f, 0.5f}, {0.2f, 1}};
  line->alphaKeys = full;
  // Hidden before the fader is added, so the next frame shows whether hidden time counts. If it
  // did, the amount after the first visible frame would be 0.595 instead of 0.495.
  obj->SetActive(false);
  auto* fader = obj->AddComponent<HintFader>();
  e.RunFrame(0.1f);
  EXPECT_EQ(line->alphaKeys, full) << "nothing happens while hidden";

  obj->SetActive(true);
  e.RunFrame(0.495f);
  EXPECT_FLOAT_EQ(fader->FadeAmount(), 0.495f);
  // The fade scales each key's own alpha, 0.4 * 0.495 = 0.198, and leaves its position alone. The
  // ratio between ends and middle is kept throughout.
  EXPECT_FLOAT_EQ(line->alphaKeys[1].alpha, 0.4f * 0.495f);
  EXPECT_FLOAT_EQ(line->alphaKeys[1].time, 0.5f);
  // Exactly 0.99 is applied as it is and the fade goes on.
  e.RunFrame(0.495f);
  EXPECT_EQ(fader->FadeAmount(), 0.99f);
  EXPECT_FLOAT_EQ(line->alphaKeys[0].alpha, 0.2f * 0.99f);
  // 0.99 + 0.001 = 0.991 passes the limit, so the amount jumps to 1 and the alphas return to their
  // exact full values.
  e.RunFrame(0.001f);
  EXPECT_EQ(fader->FadeAmount(), 1.0f) << "above 0.99 it becomes exactly 1";
  EXPECT_EQ(line->alphaKeys, full);
  e.RunFrame(0.5f);
  EXPECT_EQ(line->alphaKeys, full) << "and stays there";
}

TEST(HintLines, ShownLinesGoWhenTheNextLevelComesIn) {
  GameSession s(Options(FreshDataDir("hint_lines_level"), {WithHints(1, kTwoHints), WithHints(2, kTwoHints)}));
  ASSERT_TRUE(ReachPlay(s));
  s.RunFrames(2);
  engine::Ref<LevelHintLoader> first = LevelHintLoader::Instance;
  ASSERT_TRUE(first);
  first->ShowHint();
  first->ShowHint();
  // The references are copied while level 1 is still loaded, because its loader goes away together
  // with the lines.
  std::vector<engine::Ref<engine::SceneObject>> oldLines = first->HintRopes();
  ASSERT_EQ(oldLines.size(), 2u);

  ASSERT_TRUE(WinWithKey(s));
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 2));
  s.RunFrames(3);
  // A reference turns false once its object is destroyed, so this tells lines that are gone from
  // lines merely hidden.
  for (auto& r : oldLines) EXPECT_FALSE(r) << "level 1's lines are gone";
  ASSERT_TRUE(LevelHintLoader::Instance);
  EXPECT_NE(LevelHintLoader::Instance.get(), first.get());
  EXPECT_EQ(LevelHintLoader::Instance->HintLineCount(), 2);
  // Both hints were shown in level 1, so 0 here proves that the count is not carried over.
  EXPECT_EQ(LevelHintLoader::Instance->ShownHintCount(), 0);
  EXPECT_EQ(ActiveLines(*LevelHintLoader::Instance), 0);
  GameState st = s.State();
  EXPECT_EQ(st.hints.shown, 0);
  EXPECT_EQ(st.hints.total, 2);
}

TEST(HintLines, DrawnFaintAtTheEndsAndStrongerInTheMiddle) {
  engine::EngineConfig config;
  config.backend = engine::EngineConfig::Backend::Offscreen;
  config.width = 200;
  config.height = 100;
  engine::Engine e(config);
  engine::SceneObject* cam = e.CreateObject("Camera");
  cam->SetPosition({0, 0, -10});
  // 5 is half the view's height, so 10 units fill 100 pixels and one unit is 10 pixels. The line
  // from -8 to 8 then covers columns 20 to 180, about 10 pixels thick around row 50.
  cam->AddComponent<engine::Camera>()->orthographicSize = 5;
  auto* line = e.CreateObject("Line")->AddComponent<engine::LineRenderer>();
  line->positions = {{-8, 0, 0}, {0, 0, 0}, {8, 0, 0}};
  line->widthMultiplier = 1;
  line->color = {1, 1, 1, 1};
  line->alphaKeys = {{0.2f, 0}, {1, 0.5f}, {0.2f, 1}};
  e.RunFrame(1.0f / 60);
  std::string path = UniqueTempPath("hint_line") + ".png";
  ASSERT_TRUE(e.Renderer()->SavePNG(path));
  engine::Color end, middle;
  // Column 22 is just inside the left end, where alpha is about 0.22. Column 100 is the middle
  // key, where alpha is 1.
  ASSERT_TRUE(engine::ReadPNGPixel(path, 22, 50, end));
  ASSERT_TRUE(engine::ReadPNGPixel(path, 100, 50, middle));
  EXPECT_GT(middle.r, end.r + 0.3f);
}
