// A backend that draws nothing. Textures still get ids and real sizes (PNG
// headers are read, text is measured with its font), so layouts match a real run.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/ShapeRaster.h"
#include "engine/TextMeasurer.h"
#include "engine/TextureTable.h"

namespace engine {
namespace {

// Width and height from the IHDR chunk that opens every PNG file.
bool ReadPNGSize(const std::string& path, int& w, int& h) {
  // The 24 bytes hold the signature (8), the chunk's length and type (4 each), then the width at
  // 16 and the height at 20. A shorter file fails the read, and w and h stay untouched on each
  // failure.
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (b[i] != kSignature[i]) return false;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
  // PNG numbers have their high byte first: 00 00 02 80 gives 2 * 256 + 128 = 640. Widening to 32
  // unsigned bits before the shift keeps a high byte of 0x80 or more out of the sign bit of an
  // int.
  auto be32 = [&](int at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
  };
  std::uint32_t uw = be32(16), uh = be32(20);
  // The bound of 1048576 a side keeps the casts to int positive and the later conversion to float
  // exact.
  if (uw == 0 || uh == 0 || uw > 1u << 20 || uh > 1u << 20) return false;
  w = static_cast<int>(uw);
  h = static_cast<int>(uh);
  return true;
}

// Hands out ids from one texture table, storing a size and no pixels. Images and shapes are looked
// up again through their own maps, while text is found by a key kept in the table itself.
class NullRenderBackend final : public RenderBackend {
 public:
  NullRenderBackend(int width, int height, std::unique_ptr<TextMeasurer> text)
      : width_(width), height_(height), text_(std::move(text)) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void BeginFrame(Color) override {}
  void DrawQuad(TextureId, Vec2, Vec2, float, Color) override {}
  void FillScreen(const ShapeDesc&) override {}
  void DrawTriangles(TextureId, const Vertex2D*, int, const int*, int) override {}
  void EndFrame() override {}
  bool SavePNG(const std::string& path) override {
    Log::Error("Could not save screenshot " + path + ": the null backend draws nothing");
    return false;
  }

  TextureId LoadImage(const std::string& pngPath) override {
    auto known = images_.find(pngPath);
    if (known != images_.end()) return known->second;
    // A path that failed once is not read again, so it warns a single time, and a file that
    // appears there later is not noticed.
    if (missingImages_.count(pngPath)) return kNoTexture;
    int w = 0, h = 0;
    if (!ReadPNGSize(pngPath, w, h)) {
      Log::Warning("Could not load image " + pngPath + ": not a readable PNG file");
      missingImages_.insert(pngPath);
      return kNoTexture;
    }
    TextureId id = table_.Add("", nullptr, Vec2(static_cast<float>(w), static_cast<float>(h)), false);
    images_[pngPath] = id;
    return id;
  }

  TextureId MakeShape(const ShapeDesc& desc) override {
    // Descriptions with equal keys share one texture id.
    ShapeKey key = MakeShapeKey(desc);
    auto known = shapes_.find(key);
    if (known != shapes_.end()) return known->second;
    int w = 0, h = 0;
    ShapeSize(desc, w, h);
    TextureId id = table_.Add("", nullptr, Vec2(static_cast<float>(w), static_cast<float>(h)), false);
    shapes_[key] = id;
    return id;
  }

  TextureId MakeText(const std::string& fontPath, int pointSize, const std::string& utf8, Color c) override {
    // The key joins point size, colour, font path and text, so a change in one of them gives
    // another texture. Colours are compared to three decimals: 0.5001 and 0.5004 both print as
    // 0.500 and share an entry. The text comes last, so its own line breaks cannot be taken for a
    // separator.
    char head[96];
    std::snprintf(head, sizeof head, "text\n%d %.3f %.3f %.3f %.3f\n", pointSize, c.r, c.g, c.b, c.a);
    std::string key = head + fontPath + "\n" + utf8;
    TextureId id = table_.Find(key);
    if (id != kNoTexture) return id;
    int w = 0, h = 0;
    // A failed measurement stores nothing, so the next call with the same text tries again.
    if (!text_->Measure(fontPath, pointSize, utf8, w, h)) return kNoTexture;
    return table_.Add(key, nullptr, Vec2(static_cast<float>(w), static_cast<float>(h)), true);
  }

  void ReleaseTexture(TextureId tex) override { table_.Release(tex); }
  Vec2 TextureSize(TextureId tex) const override {
    const TextureTable::Entry* e = table_.Get(tex);
    // An id the table does not know gets a default Vec2 instead of an error.
    return e ? e->size : Vec2();
  }
  bool PollEvent(PlatformEvent&) override { return false; }
  bool IsHeadless() const override { return true; }
  bool DrawsPixels() const override { return false; }

 private:
  int width_, height_;
  TextureTable table_;
  std::unordered_set<std::string> missingImages_;
  std::unordered_map<std::string, TextureId> images_;
  std::unordered_map<ShapeKey, TextureId, ShapeKeyHash> shapes_;
  std::unique_ptr<TextMeasurer> text_;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateNullBackend(int width, int height) {
  return std::make_unique<NullRenderBackend>(width, height, CreateFontMeasurer());
}

}  // namespace engine
