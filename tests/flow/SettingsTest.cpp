// The player's settings in the save database, and the peg marks that let the
// board read without telling colours apart.
#include "FlowFixture.h"

#include <cmath>

#include "board/Circle.h"
#include "engine/KeyValueStore.h"
#include "engine/Renderers.h"
#include "flow/GamePrefs.h"
#include "flow/PegLook.h"
#include "flow/Settings.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "flow/MainCamera.h"
#include "flow/SettingsKeeper.h"
#include "engine/Log.h"

namespace {

using namespace flowtest;

TEST(Settings, StoredAtOnceAndReadBackAfterARestart) {
  std::string dir = FreshDataDir("settings_restart");
  {
    GameSession s(Options(dir, Levels(1)));
    ASSERT_TRUE(ReachPlay(s));
    EXPECT_EQ(Settings::Get(), SettingsValues{});
    int changes = 0;
    int id = Settings::Changed().Add([&changes] { ++changes; });
    int flushes = GamePrefs::FlushCount();
    SettingsValues v;
    v.effectsVolume = 0.4f;
    v.musicVolume = 0.25f;
    v.reducedMotion = true;
    v.colourSafe = true;
    // Four values change in one call, yet they cost a single event and a single flush, and nothing
    // is left waiting to be written.
    Settings::Set(v);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GamePrefs::FlushCount(), flushes + 1);
    EXPECT_FALSE(GamePrefs::HasUnflushedChanges());
    Settings::Set(v);  // nothing new: no write, no event
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GamePrefs::FlushCount(), flushes + 1);
    // The listener captures the local counter by reference, so it has to go before this block
    // ends.
    Settings::Changed().Remove(id);
  }
  // The first session ended with its block, so this one starts over on the same folder and has to
  // read the values back from it. Fullscreen was not set and keeps its default, false.
  GameSession again(Options(dir, Levels(1)));
  SettingsValues back = Settings::Get();
  EXPECT_FLOAT_EQ(back.effectsVolume, 0.4f);
  EXPECT_FLOAT_EQ(back.musicVolume, 0.25f);
  EXPECT_TRUE(back.reducedMotion);
  EXPECT_TRUE(back.colourSafe);
  EXPECT_FALSE(back.fullscreen);
}

TEST(Settings, VolumesStayBetweenSilentAndFull) {
  GameSession s(Options(FreshDataDir("settings_volumes"), Levels(1)));
  struct Case {
    float given, kept;
  } cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}, {NAN, 1.0f}, {INFINITY, 1.0f}};
  // Values are clamped to 0..1, so 1.7 is kept as 1 and -0.2 as 0. NaN compares false with both
  // bounds and needs a result of its own: it becomes full volume, as infinity does.
  for (const Case& c : cases) {
    SettingsValues v;
    v.effectsVolume = c.given;
    v.musicVolume = c.given;
    Settings::Set(v);
    EXPECT_FLOAT_EQ(Settings::Get().effectsVolume, c.kept) << c.given;
    EXPECT_FLOAT_EQ(Settings::Get().musicVolume, c.kept) << c.given;
  }
  // A volume written out of range by another program still reads as a volume.
  GamePrefs::Store().SetFloat("Settings_MusicVolume", 42.0f);
  // Reading has to limit the value too, since the 42 went into the store without passing through
  // Set.
  EXPECT_FLOAT_EQ(Settings::Get().musicVolume, 1.0f);
}

TEST(Settings, TheWindowPlaceIsKeptOnlyWhenItIsARealOne) {
  GameSession s(Options(FreshDataDir("settings_window"), Levels(1)));
  EXPECT_FALSE(Settings::Window().valid);
  engine::RenderBackend::WindowPlacement bad;
  bad.valid = true;  // a zero-sized window is no place to go back to
  Settings::SetWindow(bad);
  EXPECT_FALSE(Settings::Window().valid);
  // A negative y is a proper position, for example on a screen above the main one, and has to come
  // back unchanged; a size of zero is what ruled out the placement before.
  engine::RenderBackend::WindowPlacement p{120, -30, 600, 1000, true};
  Settings::SetWindow(p);
  engine::RenderBackend::WindowPlacement back = Settings::Window();
  EXPECT_TRUE(back.valid);
  EXPECT_EQ(back.x, 120);
  EXPECT_EQ(back.y, -30);
  EXPECT_EQ(back.width, 600);
  EXPECT_EQ(back.height, 1000);
}

// Pegs run from A to D: A is the first peg, B is named as a sibling, C is solid and D names B. The
// link is written on D alone, yet both ends are expected to carry the sibling mark.
LevelData EveryKindOfPeg() {
  LevelData l = Level(1, 4);
  l.circles[2].solid = true;
  l.circles[3].siblings = {"B"};
  return l;
}

Geometry::Circle* FindPeg(GameSession& s, const std::string& name) {
  for (Geometry::Circle* c : s.Engine().FindObjectsOfType<Geometry::Circle>())
    if (c->Owner()->Name() == name) return c;
  return nullptr;
}

// Looks at direct children only and also finds ones that are switched off. Null therefore means a
// mark was never made, which the tests keep apart from a mark that is merely hidden.
engine::SceneObject* Child(Geometry::Circle* c, const std::string& name) {
  for (engine::SceneObject* o : c->Owner()->Children())
    if (o->Name() == name) return o;
  return nullptr;
}

TEST(PegLook, EachKindOfPegCarriesItsOwnMark) {
  GameSession s(Options(FreshDataDir("peg_marks"), {EveryKindOfPeg()}));
  ASSERT_TRUE(ReachPlay(s));
  struct Case {
    const char* peg;
    bool start, hatch, sibling;
  } cases[] = {{"A", true, false, false}, {"B", false, false, true}, {"C", false, true, false}, {"D", false, false, true}};
  for (const Case& c : cases) {
    Geometry::Circle* peg = FindPeg(s, c.peg);
    ASSERT_NE(peg, nullptr) << c.peg;
    EXPECT_EQ(Child(peg, "StartMark") != nullptr, c.start) << c.peg;
    EXPECT_EQ(Child(peg, "Hatch") != nullptr, c.hatch) << c.peg;
    EXPECT_EQ(Child(peg, "SiblingMark") != nullptr, c.sibling) << c.peg;
    ASSERT_NE(Child(peg, "WrappedMark"), nullptr) << c.peg;
    EXPECT_FALSE(Child(peg, "WrappedMark")->ActiveSelf()) << c.peg << " is not wrapped yet";
  }
}

TEST(PegLook, WrappedPegsShowTheirDotAndThePaletteChangesAtOnce) {
  GameSession s(Options(FreshDataDir("peg_wrapped"), {Level(1, 3), Level(2)}));
  ASSERT_TRUE(ReachPlay(s));
  ASSERT_TRUE(WinWithKey(s));
  s.RunFrames(2);
  EXPECT_FALSE(Child(FindPeg(s, "A"), "WrappedMark")->ActiveSelf()) << "the first peg keeps its ring";
  EXPECT_TRUE(Child(FindPeg(s, "B"), "WrappedMark")->ActiveSelf());
  EXPECT_TRUE(Child(FindPeg(s, "C"), "WrappedMark")->ActiveSelf());

  // The renderer is fetched once and read again after the change: the new colour has to reach the
  // existing peg, with no frame run and no level reload in between.
  auto* body = FindPeg(s, "B")->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(body->color.b, PegPalette::Usual().free.b);
  SettingsValues v = Settings::Get();
  v.colourSafe = true;
  Settings::Set(v);
  EXPECT_EQ(body->color.b, PegPalette::ColourSafe().free.b);
  EXPECT_EQ(FindPeg(s, "A")->GetComponent<engine::SpriteRenderer>()->color.r, PegPalette::ColourSafe().first.r);
}

// Same hue, darker: each channel the face's times one factor below 1.
bool IsDeeperShadeOf(engine::Color mark, engine::Color face) {
  // The factor is taken from red and then has to fit green and blue to within 0.001. For a face of
  // (0.8, 0.6, 0.4), a mark of (0.4, 0.3, 0.2) gives 0.5 and passes; with green at 0.4 it fails,
  // as 0.3 was due. A face with no red fails too, as the division gives infinity or NaN and
  // neither lies in the range.
  float k = mark.r / face.r;
  return k > 0.3f && k < 0.95f && std::fabs(mark.g - face.g * k) < 1e-3f && std::fabs(mark.b - face.b * k) < 1e-3f;
}

TEST(PegLook, EveryMarkSitsInsideItsDiscInAShadeOfThePegsOwnColour) {
  // Every peg lit as a wrap lights it, and left dark.
  for (bool lit : {true, false}) {
    LevelData level = EveryKindOfPeg();
    // Each pass has its own folder, so the colour-safe setting stored at the end of the first does
    // not carry into the second.
    GameSession s(Options(FreshDataDir(lit ? "peg_inside_lit" : "peg_inside_dark"), {level, Level(2)}));
    ASSERT_TRUE(ReachPlay(s));
    if (lit) {
      for (const CircleData& data : level.circles) FindPeg(s, data.name)->Highlight(true);
      s.RunSeconds(0.5f);  // the highlights have faded in
    }
    for (bool colourSafe : {false, true}) {
      SettingsValues v = Settings::Get();
      v.colourSafe = colourSafe;
      Settings::Set(v);
      for (const CircleData& data : level.circles) {
        Geometry::Circle* peg = FindPeg(s, data.name);
        ASSERT_NE(peg, nullptr) << data.name;
        engine::Color face = peg->GetComponent<engine::SpriteRenderer>()->color;
        engine::SceneObject* rim = Child(peg, "Highlight");
        ASSERT_NE(rim, nullptr) << data.name;
        // The rim is present on all four pegs and shown through its alpha, 1 when lit and 0 when
        // dark. Its colour is checked below in both states, since the shade test ignores alpha.
        EXPECT_FLOAT_EQ(rim->GetComponent<engine::SpriteRenderer>()->color.a, lit ? 1.f : 0.f) << data.name;
        for (const char* mark : {"Highlight", "StartMark", "SiblingMark", "WrappedMark"}) {
          engine::SceneObject* o = Child(peg, mark);
          if (!o) continue;
          EXPECT_LE(o->LocalScale().x, 1.0f) << data.name << " " << mark << " reaches past the rim";
          engine::Color c = o->GetComponent<engine::SpriteRenderer>()->color;
          EXPECT_TRUE(IsDeeperShadeOf(c, face)) << data.name << " " << mark << " (" << c.r << ", " << c.g << ", "
                                                << c.b << ") colour-safe " << colourSafe;
        }
      }
    }
  }
}

}  // namespace

namespace {

TEST(Settings, VolumesScaleTheirMixAndLeaveTheSourcesOwnVolumesAlone) {
  GameSession s(Options(FreshDataDir("settings_mix"), Levels(1)));
  ASSERT_TRUE(ReachPlay(s));
  EXPECT_FLOAT_EQ(engine::Audio::MixGain(engine::AudioMix::Effects), 1.0f);
  SettingsValues v;
  v.effectsVolume = 0.3f;
  v.musicVolume = 0.6f;
  Settings::Set(v);
  EXPECT_FLOAT_EQ(engine::Audio::MixGain(engine::AudioMix::Effects), 0.3f);
  EXPECT_FLOAT_EQ(engine::Audio::MixGain(engine::AudioMix::Music), 0.6f);
  // The mute fade and the state file keep reading the music's own volume.
  engine::AudioSource* music = nullptr;
  for (engine::AudioSource* a : s.Engine().FindObjectsOfType<engine::AudioSource>())
    if (a->mix == engine::AudioMix::Music) music = a;
  ASSERT_NE(music, nullptr);
  // The setting of 0.6 acts on the mix alone. Writing it into the source would change the volume
  // the mute fade works with.
  EXPECT_FLOAT_EQ(music->volume, MusicMute::kMusicVolume);
}

TEST(Settings, ReducedMotionDropsTheVignettePulseAndShortensTheWinZoom) {
  struct Case {
    bool reduced;
    bool pulse;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    GameSession s(Options(FreshDataDir(c.reduced ? "motion_reduced" : "motion_full"), Levels(2)));
    ASSERT_TRUE(ReachPlay(s));
    // Built from the defaults and not from the stored settings, so reduced motion is the only
    // setting that differs between the two runs.
    SettingsValues v;
    v.reducedMotion = c.reduced;
    Settings::Set(v);
    engine::Camera* cam = MainCamera::Instance();
    float before = cam->orthographicSize;
    ASSERT_TRUE(WinWithKey(s));
    s.RunFrames(2);
    EXPECT_EQ(cam->vignetteColor.a > 0.4f, c.pulse) << c.reduced;
    // 0.6 s plus two frames is past the end of the shortened zoom. A third of a 1.2 zoom grows the
    // view by 0.2 / 3, to about 1.067 times its size; the full zoom only has to have grown by now.
    s.RunSeconds(0.6f);
    float grown = cam->orthographicSize / before;
    if (c.reduced) EXPECT_NEAR(grown, Settings::ZoomFactor(1.2f), 0.01f) << "a third of the zoom, over by now";
    else EXPECT_GT(grown, 1.0f);
  }
}

}  // namespace

namespace {

// A window whose window system may or may not grant fullscreen: with none to
// grant it, the backend still says fullscreen while the real window keeps its size.
class FakeWindow : public engine::RenderBackend {
 public:
  explicit FakeWindow(bool grants) : grants_(grants), inner_(engine::CreateNullBackend(540, 960)) {}
  bool fullscreen = false;
  int fits = 0;
  // The size and the drawing calls go to the null backend unchanged, so the size stays 540 by 960
  // even while fullscreen is on.
  int Width() const override { return inner_->Width(); }
  int Height() const override { return inner_->Height(); }
  void BeginFrame(engine::Color c) override { inner_->BeginFrame(c); }
  void DrawQuad(engine::TextureId t, engine::Vec2 c, engine::Vec2 s, float r, engine::Color k) override {
    inner_->DrawQuad(t, c, s, r, k);
  }
  void FillScreen(const engine::ShapeDesc& g) override { inner_->FillScreen(g); }
  void DrawTriangles(engine::TextureId t, const engine::Vertex2D* v, int n, const int* i, int m) override {
    inner_->DrawTriangles(t, v, n, i, m);
  }
  void EndFrame() override { inner_->EndFrame(); }
  bool SavePNG(const std::string& p) override { return inner_->SavePNG(p); }
  engine::TextureId LoadImage(const std::string& p) override { return inner_->LoadImage(p); }
  engine::TextureId MakeShape(const engine::ShapeDesc& d) override { return inner_->MakeShape(d); }
  engine::TextureId MakeText(const std::string& f, int s, const std::string& t, engine::Color c) override {
    return inner_->MakeText(f, s, t, c);
  }
  void ReleaseTexture(engine::TextureId t) override { inner_->ReleaseTexture(t); }
  engine::Vec2 TextureSize(engine::TextureId t) const override { return inner_->TextureSize(t); }
  bool PollEvent(engine::PlatformEvent& e) override { return inner_->PollEvent(e); }
  bool IsHeadless() const override { return false; }
  bool DrawsPixels() const override { return false; }
  // Reports success even when the window will not follow, so the return value proves nothing; the
  // truth shows only in FillsItsWindow.
  bool SetFullscreen(bool on) override {
    fullscreen = on;
    return true;
  }
  bool IsFullscreen() const override { return fullscreen; }
  // False in just one case: fullscreen is on and was not granted.
  bool FillsItsWindow() const override { return grants_ || !fullscreen; }
  void FitToWindow() override { ++fits; }

 private:
  bool grants_;
  std::unique_ptr<engine::RenderBackend> inner_;
};

}  // namespace

TEST(Settings, FullscreenIsKeptOnlyWhenTheRealWindowFollowsAndEscapeLeavesIt) {
  for (bool grants : {true, false}) {
    GameSession s(Options(FreshDataDir(grants ? "fullscreen_granted" : "fullscreen_refused"), Levels(2)));
    ASSERT_TRUE(ReachPlay(s));
    auto owned = std::make_unique<FakeWindow>(grants);
    // The engine takes ownership in the next statement; this plain pointer stays usable while the
    // engine keeps the renderer.
    FakeWindow* window = owned.get();
    s.Engine().UseRenderer(std::move(owned));
    s.TapKey("F11");
    EXPECT_TRUE(window->fullscreen) << "asked for at once";
    // A refusal is noticed only after a delay, so the test waits 0.2 s beyond it.
    s.RunSeconds(SettingsKeeper::kFullscreenCheckSeconds + 0.2f);
    EXPECT_EQ(window->fullscreen, grants);
    EXPECT_EQ(Settings::Get().fullscreen, grants) << "a refused fullscreen is not kept";
    // The fallback of -1 tells a key that was never written from a stored 0: a refusal has to
    // leave 0 behind.
    EXPECT_EQ(GamePrefs::Store().GetInt("Settings_Fullscreen", -1), grants ? 1 : 0);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, SettingsKeeper::kFullscreenRefused), grants ? 0 : 1);
    EXPECT_EQ(window->fits, grants ? 0 : 1) << "the drawing fits the real window again";
    if (grants) {
      s.TapKey("Escape");
      // Waiting past the check once more shows that it does not bring fullscreen back.
      s.RunSeconds(SettingsKeeper::kFullscreenCheckSeconds + 0.2f);
      EXPECT_FALSE(window->fullscreen) << "Escape leaves fullscreen";
      EXPECT_FALSE(Settings::Get().fullscreen);
    }
  }
}
