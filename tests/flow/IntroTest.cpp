// Level 1 as the intro: the lettered title and the camera's glide.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/Camera.h"
#include "engine/Renderers.h"
#include "engine/TextRenderer.h"
#include "flow/GamePrefs.h"
#include "flow/IntroCamera.h"
#include "flow/IntroTitle.h"
#include "flow/MainCamera.h"
#include "engine/ui/WidgetQuery.h"

using namespace flowtest;

namespace {
// Call this only once play is reached, because the main camera is dereferenced unchecked.
IntroCamera* Glide() { return MainCamera::Instance()->GetComponent<IntroCamera>(); }

// Null whenever no intro title exists, as on level 2. Tests ask again after running frames, since
// a level swap takes the title away.
engine::SceneObject* Title() { return IntroTitle::Current() ? IntroTitle::Current()->LetteredTitle() : nullptr; }

float TitleAlpha() {
  // The true argument lets the search find the text while the title is still inactive, as it is
  // before the win.
  auto* t = Title() ? Title()->GetComponentInChildren<engine::TextRenderer>(true) : nullptr;
  // -1 lies outside the range of an alpha and stands for a missing title or text.
  return t ? t->color.a : -1;
}
}  // namespace

TEST(Intro, WinningLevelOneShowsTheTitleGlidesUpAndTheFirstTapFadesIt) {
  GameSession s(Options(FreshDataDir("intro"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_NE(Title(), nullptr);
  EXPECT_FALSE(Title()->ActiveSelf());
  auto* text = Title()->GetComponentInChildren<engine::TextRenderer>(true);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Kaveli");
  engine::Vec3 start = MainCamera::Instance()->Owner()->Position();
  // A target equal to the camera's own position means the glide is at rest.
  EXPECT_EQ(Glide()->Target, start);

  ASSERT_TRUE(WinWithKey(s));
  EXPECT_TRUE(Title()->ActiveSelf());
  EXPECT_NEAR(Glide()->Target.y, start.y + 1.5f, 1e-4f);
  s.RunSeconds(0.5f);
  float y = MainCamera::Instance()->Owner()->Position().y;
  // After half a second the camera must be well on its way but short of the full 1.5, which rules
  // out both a stuck glide and a jump.
  EXPECT_GT(y, start.y + 0.3f);
  EXPECT_LT(y, start.y + 1.5f);

  // First opening: the first tap fades the title in 0.3 s while the next level loads.
  s.RunSeconds(IntroTitle::kFadeInDelay + IntroTitle::kFadeInSeconds - 0.5f + 0.05f);
  // The wait above subtracts the 0.5 s already run, so this is 0.05 s past the end of the fade-in.
  EXPECT_FLOAT_EQ(TitleAlpha(), 1.0f) << "faded in";
  TapBoard(s);
  EXPECT_FALSE(BaseSceneController::IsFirstOpening);
  s.RunSeconds(0.1f);
  EXPECT_GT(TitleAlpha(), 0.0f);
  EXPECT_LT(TitleAlpha(), 1.0f);
  // With the 0.1 s before it this makes 0.35 s since the tap, just over the 0.3 s fade.
  s.RunSeconds(0.25f);
  ASSERT_NE(Title(), nullptr);
  EXPECT_FALSE(Title()->ActiveSelf());
  EXPECT_FLOAT_EQ(TitleAlpha(), 1.0f) << "colours come back for a later showing";

  ASSERT_TRUE(ReachLevel(s, 2));
  EXPECT_EQ(IntroTitle::Current(), nullptr) << "gone with level 1";
  EXPECT_EQ(Glide()->Target, MainCamera::Instance()->Owner()->Position()) << "the swap resets the glide";
}

TEST(Intro, OtherLevelsNeitherShowATitleNorGlide) {
  GameSession s(Options(FreshDataDir("intro_other"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(WinWithKey(s));
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 2));
  // Read after the swap to level 2, which resets the target. Taken earlier, it would still hold
  // level 1's raised value.
  engine::Vec3 target = Glide()->Target;
  ASSERT_TRUE(WinWithKey(s));
  EXPECT_EQ(Glide()->Target, target);
  EXPECT_EQ(IntroTitle::Current(), nullptr);
}

TEST(Intro, EveryWinOfLevelOneShowsTheTitleAndGlides) {
  GameSession s(Options(FreshDataDir("intro_again"), Levels(3)));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(WinWithKey(s));
  TapBoard(s);
  ASSERT_TRUE(ReachLevel(s, 2));
  // Back to level 1 (as the level arrows would): a new scene, a new pointer.
  BaseSceneController::LoadLevel(1);
  ASSERT_TRUE(ReachLevel(s, 1));
  // The swap set the target to the camera's position, so it serves as the starting height here.
  engine::Vec3 start = Glide()->Target;
  ASSERT_NE(Title(), nullptr);
  EXPECT_FALSE(Title()->ActiveSelf());
  ASSERT_TRUE(WinWithKey(s));
  EXPECT_TRUE(Title()->ActiveSelf());
  EXPECT_NEAR(Glide()->Target.y, start.y + 1.5f, 1e-4f);
  // No longer a first opening: the tap leaves the title up until level 1 goes.
  s.RunSeconds(IntroTitle::kFadeInDelay + IntroTitle::kFadeInSeconds + 0.05f);
  TapBoard(s);
  s.RunSeconds(0.4f);
  // 0.4 s would have been enough for the 0.3 s fade to finish, so a title still up and opaque
  // shows that this tap started none.
  ASSERT_NE(Title(), nullptr);
  EXPECT_TRUE(Title()->ActiveSelf());
  EXPECT_FLOAT_EQ(TitleAlpha(), 1.0f);
}

// The title is placed for where the camera ends its glide; at the win it sits
// on the top bar's level text and rope meter, so it only shows once clear of them.
TEST(Intro, TheTitleFadesInOnlyOnceClearOfTheTopBarsText) {
  struct Screen {
    int w, h;
  };
  // Counts overlaps over all screens, one for each widget touched in a frame. Without the final
  // check on it, a title that never met the top bar would pass the loop without testing anything.
  int overlappingFrames = 0;
  for (Screen size : {Screen{540, 960}, Screen{1080, 1920}, Screen{1440, 3200}, Screen{1280, 720}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    GameSession s(Options(FreshDataDir("intro_fade_in"), Levels(3), size.w, size.h));
    ASSERT_TRUE(ReachPlay(s));
    s.RunSeconds(0.3f);
    ASSERT_TRUE(WinWithKey(s));
    EXPECT_FLOAT_EQ(TitleAlpha(), 0.0f) << "not drawn in the frame of the win";
    auto* text = Title()->GetComponentInChildren<engine::TextRenderer>(true);
    ASSERT_NE(text, nullptr);
    for (int frame = 0; frame < 90; ++frame) {
      s.RunFrame();
      // Half the text's height in world units, with the scale of its parents included. Everything
      // is measured anew each frame because the gliding camera moves the title across the screen.
      float y = Title()->Position().y, half = text->height * Title()->LossyScale().y / 2;
      float top = s.WorldToScreen({0, y + half}).y, bottom = s.WorldToScreen({0, y - half}).y;
      for (const char* name : {"LevelText", "RopeLengthText"}) {
        engine::WidgetInfo w;
        ASSERT_TRUE(engine::FindWidget(s.Engine(), name, w));
        // Screen y grows upward and rect.y is the widget's lower edge. A title from 880 to 910
        // overlaps a widget from 900 to 940, since 910 > 900 and 880 < 940. Only heights are
        // compared, so a title beside the widget counts too.
        if (top > w.rect.y && bottom < w.rect.y + w.rect.h) {
          ++overlappingFrames;
          EXPECT_LT(TitleAlpha(), 0.1f) << "frame " << frame << " after the win: the title shows over " << name;
        }
      }
    }
    EXPECT_FLOAT_EQ(TitleAlpha(), 1.0f) << "fully shown 1.5 s after the win";
  }
  EXPECT_GT(overlappingFrames, 0) << "the case this guards: the title starts on the top bar";
}
