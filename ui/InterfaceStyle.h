// The interface's look in one place: the board's palette, the sizes at the
// 1080 x 1920 reference canvas, the shapes of plates and discs, and where the
// interface's files are.
#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Renderers.h"

namespace InterfaceStyle {

inline constexpr engine::Color kCream{0.96f, 0.91f, 0.80f, 1};
inline constexpr engine::Color kCoral{0.95f, 0.45f, 0.35f, 1};
inline constexpr engine::Color kMustard{0.93f, 0.78f, 0.38f, 1};
inline constexpr engine::Color kNavy{0.09f, 0.10f, 0.17f, 1};
inline constexpr engine::Color kWhite{1, 1, 1, 1};
/// Plates and discs: the board's navy, a little lighter, nearly opaque.
inline constexpr engine::Color kPanelSolid{0.17f, 0.19f, 0.31f, 0.92f};
inline constexpr engine::Color kPanel{0.12f, 0.14f, 0.24f, 0.94f};
/// The cards of panels and screens: a navy face, its slate edge, muted cream for small print.
inline constexpr engine::Color kCard{0.149f, 0.169f, 0.282f, 1};
inline constexpr engine::Color kSlate{0.29f, 0.322f, 0.439f, 1};
inline constexpr engine::Color kMutedCream{0.78f, 0.76f, 0.72f, 1};
/// Over the board while the menu is open.
inline constexpr engine::Color kMenuDim{0.02f, 0.03f, 0.06f, 0.35f};

inline constexpr float kEdge = 48;
inline constexpr float kTouch = 132;
inline constexpr float kButton = 150;
inline constexpr float kBigButton = 170;
inline constexpr float kGap = 32;
inline constexpr float kBarHeight = 210;
inline constexpr float kMenuWidth = 960;
inline constexpr float kIconFraction = 0.5f;
inline constexpr float kLevelText = 72;
inline constexpr float kSmallText = 36;
/// The in-game interface draws above the vignette and under the dimming of panels.
inline constexpr int kInterfaceOrder = -5;
/// The hint tutorial's bright hint button: just above that dimming.
inline constexpr int kHintSpotlightOrder = 1;

engine::Sprite Disc();
engine::Sprite Rounded(float cornerFraction);
/// Soft shades behind the bars, darkest at the screen's edge.
engine::Sprite TopShade();
engine::Sprite BottomShade();

/// <assets>/ui, where the icons, animators and clips live.
std::string Folder();
void SetAssetsDir(const std::string& assetsDir);
std::string FontPath();
std::string Icon(const std::string& name);
std::string AnimatorFile(const std::string& name);
/// The tutorial hand of the board's sprites, fingertip at the top.
std::string HandSprite();
/// The board's soft aura ring, the one a wrapped peg pulses.
std::string AuraSprite();

}  // namespace InterfaceStyle
