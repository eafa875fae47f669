// The draw step's text lines and full-screen images, checked on offscreen frames.
#include <gtest/gtest.h>

#include "TempPath.h"

#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FullScreenImage.h"
#include "engine/RenderBackend.h"
#include "engine/TextRenderer.h"

using namespace engine;

namespace {

const std::string kFont = std::string(KAVELI_SOURCE_DIR) + "/assets/fonts/DejaVuSans-Bold.ttf";

class DrawFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineConfig cfg;
    cfg.backend = EngineConfig::Backend::Offscreen;
    cfg.width = 200;
    cfg.height = 100;
    engine_ = std::make_unique<Engine>(cfg);
    ASSERT_NE(engine_->Renderer(), nullptr);
    auto* cam = engine_->CreateObject("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 1;  // 100 px per world unit
    cam->background = {0, 0, 0, 1};
  }
  Color Pixel(int x, int y) {
    engine_->Draw();
    std::string path = UniqueTempPath("overlay.png");
    EXPECT_TRUE(engine_->Renderer()->SavePNG(path));
    Color c{-1, -1, -1, -1};
    EXPECT_TRUE(ReadPNGPixel(path, x, y, c));
    return c;
  }
  // Counts bright pixels on one row of the frame just drawn.
  int BrightOnRow(int y, float (*channel)(Color)) {
    engine_->Draw();
    std::string path = UniqueTempPath("overlay_row.png");
    EXPECT_TRUE(engine_->Renderer()->SavePNG(path));
    int n = 0;
    for (int x = 0; x < 200; ++x) {
      Color c;
      if (ReadPNGPixel(path, x, y, c) && channel(c) > 0.5f) ++n;
    }
    return n;
  }
  std::unique_ptr<Engine> engine_;
};

TEST_F(DrawFixture, TextIsDrawnCentredTintedAndSizedByItsHeight) {
  auto* obj = engine_->CreateObject("Title");
  auto* text = obj->AddComponent<TextRenderer>();
  text->text = "Kaveli";
  text->fontPath = kFont;
  text->height = 0.5f;
  text->color = {1, 0, 0, 1};
  int red = BrightOnRow(50, [](Color c) { return c.r; });
  EXPECT_GT(red, 20);
  EXPECT_LT(red, 200);
  // Height 0.5 world units is 50 px; the width follows the text's shape.
  EXPECT_NEAR(text->WorldSize().y, 0.5f, 1e-5f);
  EXPECT_GT(text->WorldSize().x, text->WorldSize().y * 2);
  // No green anywhere: the tint alone colours the white glyphs.
  EXPECT_EQ(BrightOnRow(50, [](Color c) { return c.g; }), 0);

  text->color.a = 0;
  EXPECT_EQ(BrightOnRow(50, [](Color c) { return c.r; }), 0);
}

TEST_F(DrawFixture, TextWithoutFontOrTextDrawsNothing) {
  auto* text = engine_->CreateObject("Empty")->AddComponent<TextRenderer>();
  text->fontPath = kFont;
  EXPECT_EQ(BrightOnRow(50, [](Color c) { return c.r; }), 0);
  text->text = "Kaveli";
  text->fontPath = "/no/such/font.ttf";
  EXPECT_EQ(BrightOnRow(50, [](Color c) { return c.r; }), 0);
}

TEST_F(DrawFixture, FullScreenImagesBlendOverTheSceneInOrder) {
  auto* a = engine_->CreateObject("Red")->AddComponent<FullScreenImage>();
  a->tint = {1, 0, 0, 0.5f};
  a->order = 1;
  Color c = Pixel(10, 10);
  EXPECT_NEAR(c.r, 0.5f, 0.02f);
  EXPECT_NEAR(c.g, 0, 0.02f);

  // A lower order draws first, so the red half covers the green one.
  auto* b = engine_->CreateObject("Green")->AddComponent<FullScreenImage>();
  b->tint = {0, 1, 0, 1};
  b->order = 0;
  c = Pixel(190, 90);
  EXPECT_NEAR(c.r, 0.5f, 0.02f);
  EXPECT_NEAR(c.g, 0.5f, 0.02f);

  // Switched off or fully transparent, an image is not drawn.
  b->SetEnabled(false);
  a->tint.a = 0;
  c = Pixel(100, 50);
  EXPECT_NEAR(c.r, 0, 0.02f);
  EXPECT_NEAR(c.g, 0, 0.02f);
}

TEST_F(DrawFixture, FullScreenImageShowsItsPicture) {
  auto* img = engine_->CreateObject("Gradient")->AddComponent<FullScreenImage>();
  ShapeDesc d;
  d.kind = ShapeKind::VerticalGradient;
  d.from = {1, 1, 1, 1};
  d.to = {0, 0, 1, 1};
  img->image = Sprite::Shape(d);
  Color top = Pixel(100, 1);
  Color bottom = Pixel(100, 98);
  EXPECT_GT(top.r, 0.9f);
  EXPECT_LT(bottom.r, 0.1f);
  EXPECT_GT(bottom.b, 0.9f);
}

}  // namespace

TEST(NullBackendDraw, SkipsDrawingButStillMeasuresText) {
  // With nothing to see, the draw step builds no meshes and asks for no sprite
  // textures, yet text keeps its size, which layouts read.
  EngineConfig cfg;
  cfg.backend = EngineConfig::Backend::Null;
  Engine engine(cfg);
  engine.CreateObject("Camera")->AddComponent<Camera>();
  auto* text = engine.CreateObject("Label")->AddComponent<TextRenderer>();
  text->text = "Kaveli";
  text->fontPath = kFont;
  text->height = 0.5f;
  ASSERT_FALSE(engine.Renderer()->DrawsPixels());
  engine.RunFrame(1.0f / 60);
  EXPECT_NEAR(text->WorldSize().y, 0.5f, 1e-5f);
  EXPECT_GT(text->WorldSize().x, 1.f);
}
