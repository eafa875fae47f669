/*
 * Keeps one assets folder and derives each of the interface's file paths from it, and describes
 * the interface's shapes as sprites made from descriptors, not image files. Paths are put together
 * at each call, so a folder set through SetAssetsDir affects only later calls, not strings already
 * handed out.
 */
#include "ui/InterfaceStyle.h"

namespace InterfaceStyle {

namespace {
std::string& AssetsDir() {
  static std::string dir = "assets";
  return dir;
}
engine::Sprite Shade(bool topDark) {
  engine::ShapeDesc d;
  d.kind = engine::ShapeKind::VerticalGradient;
  d.pixels = 4;
  d.heightPixels = 64;
  // The clear end has the dark end's colour with zero alpha, so the shade fades out without
  // drifting to another tint.
  engine::Color dark{0.03f, 0.04f, 0.08f, 0.62f}, clear{0.03f, 0.04f, 0.08f, 0};
  d.from = topDark ? dark : clear;
  d.to = topDark ? clear : dark;
  return engine::Sprite::Shape(d);
}
}  // namespace

engine::Sprite Disc() {
  engine::ShapeDesc d;
  d.kind = engine::ShapeKind::Disc;
  d.pixels = 256;
  return engine::Sprite::Shape(d);
}

engine::Sprite Rounded(float cornerFraction) {
  engine::ShapeDesc d;
  d.kind = engine::ShapeKind::RoundedRectangle;
  d.cornerRadius = cornerFraction;
  return engine::Sprite::Shape(d);
}

engine::Sprite TopShade() { return Shade(true); }
engine::Sprite BottomShade() { return Shade(false); }

std::string Folder() { return AssetsDir() + "/ui"; }
void SetAssetsDir(const std::string& assetsDir) { AssetsDir() = assetsDir; }
std::string FontPath() { return AssetsDir() + "/fonts/DejaVuSans-Bold.ttf"; }
std::string Icon(const std::string& name) { return Folder() + "/icons/" + name + ".png"; }
std::string AnimatorFile(const std::string& name) { return Folder() + "/animators/" + name + ".json"; }
std::string HandSprite() { return AssetsDir() + "/sprites/hand.png"; }
std::string AuraSprite() { return AssetsDir() + "/sprites/aura.png"; }

}  // namespace InterfaceStyle
