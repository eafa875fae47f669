// The drawing backend interface. The engine core sorts sprites and polylines,
// converts them to screen pixels (origin top-left, y down) and calls this.
// Backends: an SDL window, an SDL offscreen software surface (no display needed)
// and a null backend that draws nothing. No SDL type leaks out of this header.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

/// One vertex of a triangle list: position in pixels (y down), colour, texture coordinate.
struct Vertex2D {
  Vec2 pos;
  Color color;
  Vec2 uv;
};

/// Handle to a backend texture; kNoTexture draws untextured (plain colour).
using TextureId = int;
constexpr TextureId kNoTexture = -1;

/// Procedural shapes. All but the gradients are white on transparent and take
/// their colour from the draw tint.
enum class ShapeKind { Disc, Ring, Rectangle, RoundedRectangle, VerticalGradient, HorizontalGradient };

/// Settings of a procedural shape texture; equal descriptions share one texture.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Disc;
  /// Texture width in pixels.
  int pixels = 128;
  /// Ring only: thickness as a fraction of the outer radius.
  float ringThickness = 0.15f;
  /// Rounded rectangle only: corner radius as a fraction of the shorter side.
  float cornerRadius = 0.2f;
  /// Gradients only: `from` at the top (vertical) or left (horizontal), `to` at the other end.
  Color from{1, 1, 1, 1}, to{1, 1, 1, 1};
  /// Texture height in pixels; 0 means square. Lets a rounded rectangle keep round
  /// corners; discs and rings are always square.
  int heightPixels = 0;
};

/// A window or input event, in drawable pixels (the space of Width()/Height()), y down.
struct PlatformEvent {
  enum class Type {
    Quit, FocusLost, FocusGained, Minimized, Restored, Resized,
    MouseDown, MouseUp, MouseMove, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp
  };
  Type type = Type::Quit;
  Vec2 posPx;
  /// Touch events: the finger's id, stable while it is down.
  int touchId = 0;
  /// Key events: "A".."Z", "0".."9", "Escape", "Space", "Return", "Left", "Right", "Up", "Down", ...
  std::string key;
  /// Resized: the new drawable size.
  int width = 0, height = 0;
};

/// Where frames are drawn. Coordinates are screen pixels, origin top-left, y down.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  /// Drawable size in pixels; follows window resizes.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void BeginFrame(Color clear) = 0;
  /// A textured (or, with kNoTexture, plain) quad rotated about its centre.
  /// A negative size component mirrors the texture on that axis.
  virtual void DrawQuad(TextureId tex, Vec2 centerPx, Vec2 sizePx, float rotationDegCounterClockwise,
                        Color tint) = 0;
  /// Covers the whole screen with a gradient shape (`from` at the top or left,
  /// `to` at the other edge; its pixel sizes are ignored), alpha blended. The
  /// texture is made at the screen's size, so no frame scales it; it is made again
  /// only when the colours or the screen size change.
  virtual void FillScreen(const ShapeDesc& gradient) = 0;
  /// An indexed triangle list, alpha blended (one call per polyline).
  virtual void DrawTriangles(TextureId tex, const Vertex2D* verts, int vertexCount, const int* indices,
                             int indexCount) = 0;
  /// Bloom, the glow of bright things: the backend keeps what is drawn between
  /// BeginBloom and EndBloom, and EndBloom adds a blurred copy of its bright parts
  /// onto the frame. A backend that draws nothing does nothing.
  virtual void BeginBloom() {}
  virtual void EndBloom() {}
  /// Presents the frame (window) or keeps it as the last finished image (offscreen).
  virtual void EndFrame() = 0;

  /// Writes the last finished frame as a PNG; false and an error line on failure.
  /// The offscreen backend draws straight onto its image, so call it after EndFrame.
  virtual bool SavePNG(const std::string& path) = 0;

  /// A PNG image, cached by path; kNoTexture and a warning if it cannot be read.
  virtual TextureId LoadImage(const std::string& pngPath) = 0;
  /// A procedural shape with anti-aliased edges, cached by description.
  virtual TextureId MakeShape(const ShapeDesc& desc) = 0;
  /// A line of text, cached by font, size, text and colour. Each call takes a
  /// reference that ReleaseTexture gives back; kNoTexture and a warning if the font is missing.
  virtual TextureId MakeText(const std::string& fontPath, int pointSize, const std::string& utf8, Color c) = 0;
  /// Gives back one reference to a text texture; the last one frees it. Images
  /// and shapes live as long as the backend, so releasing them does nothing.
  virtual void ReleaseTexture(TextureId tex) = 0;
  /// Size in pixels; (0, 0) for kNoTexture or an unknown id. Empty text has width 0.
  virtual Vec2 TextureSize(TextureId tex) const = 0;

  /// Next window or input event; only the window backend has any.
  virtual bool PollEvent(PlatformEvent& out) = 0;
  /// True when no window is shown (offscreen and null backends).
  virtual bool IsHeadless() const = 0;
  /// False when nothing drawn can ever be seen (the null backend): the engine then
  /// skips building what it would draw.
  virtual bool DrawsPixels() const { return true; }

  /// The window's place on the desktop: top-left corner and size in desktop
  /// points. Backends with no window report !valid and ignore changes.
  struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool valid = false;
  };
  virtual WindowPlacement GetWindowPlacement() const { return {}; }
  /// Moves and sizes the window, kept inside the desktop it lands on.
  virtual void SetWindowPlacement(const WindowPlacement&) {}
  /// Desktop-sized borderless fullscreen on or off; false when it cannot be had.
  virtual bool SetFullscreen(bool) { return false; }
  /// The system clipboard (a window's); false / empty where there is none.
  virtual bool SetClipboardText(const std::string&) { return false; }
  virtual bool ClipboardText(std::string&) const { return false; }
  virtual bool IsFullscreen() const { return false; }
  /// The drawing covers the window the desktop really shows. False when the
  /// window system did not follow a size change the backend assumed (fullscreen
  /// asked for with no window manager to grant it leaves the old, smaller window).
  virtual bool FillsItsWindow() const { return true; }
  /// Takes the window's real size as the drawing's again (after FillsItsWindow failed).
  virtual void FitToWindow() {}
};

/// A resizable window. nullptr and an error line if there is no display.
std::unique_ptr<RenderBackend> CreateWindowBackend(int width, int height, const std::string& title);
/// SDL's software renderer on a memory surface; needs no display. nullptr and an error line on failure.
std::unique_ptr<RenderBackend> CreateOffscreenBackend(int width, int height);
/// Draws nothing; textures still get ids and their real sizes.
std::unique_ptr<RenderBackend> CreateNullBackend(int width, int height);

/// Reads one pixel of a PNG file (for tests and tools). False if the file cannot
/// be read or (x, y) lies outside the image.
bool ReadPNGPixel(const std::string& path, int x, int y, Color& out);
/// Reads a whole PNG file as RGBA bytes, rows top to bottom. False if it cannot be read.
bool ReadPNG(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace engine
