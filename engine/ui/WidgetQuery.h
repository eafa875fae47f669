// What is on the interface right now, for tools, tests and the headless state
// file: every active widget with its name, text, screen rectangle, alpha and
// whether it takes touches.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

class Engine;
class SceneObject;

struct WidgetInfo {
  std::string name;
  /// The text of a text widget; hasText false for others.
  bool hasText = false;
  std::string text;
  /// Axis-aligned bounds in screen pixels, y up from the bottom-left.
  Rect rect;
  /// The drawn alpha: colour alpha times the group alphas above.
  float alpha = 1;
  /// Takes touches (its touch-taking switch is on).
  bool touchable = false;
  SceneObject* object = nullptr;
};

/// Every active graphic of every active canvas, in drawing order (canvases by order).
std::vector<WidgetInfo> ActiveWidgets(const Engine& engine);
/// The topmost active widget of that name, preferring one that takes touches; false if none.
bool FindWidget(const Engine& engine, const std::string& name, WidgetInfo& out);

}  // namespace engine
