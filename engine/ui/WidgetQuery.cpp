/*
 * Builds a snapshot of the canvases' active graphics in drawing order, and finds a widget by name
 * by scanning a fresh snapshot.
 */
#include "engine/ui/WidgetQuery.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace engine {

std::vector<WidgetInfo> ActiveWidgets(const Engine& engine) {
  std::vector<WidgetInfo> out;
  for (Canvas* c : CanvasesInOrder(engine)) {
    for (UIGraphic* g : c->Graphics()) {
      RectTransform* r = g->GetRectTransform();
      if (!r) continue;
      WidgetInfo w;
      w.object = g->Owner();
      w.name = w.object->Name();
      if (auto* t = dynamic_cast<UIText*>(g)) {
        w.hasText = true;
        w.text = t->text;
      }
      w.rect = r->ScreenRect();
      w.alpha = g->EffectiveAlpha();
      w.touchable = g->raycastTarget;
      out.push_back(std::move(w));
    }
  }
  return out;
}

// Scans every match and does not stop at the first: a touchable A followed by an untouchable B
// leaves A, while two touchable ones leave the later. When nothing matches, out is not changed.
bool FindWidget(const Engine& engine, const std::string& name, WidgetInfo& out) {
  bool found = false;
  for (auto& w : ActiveWidgets(engine)) {
    if (w.name != name) continue;
    // Later widgets are drawn on top; one that takes touches beats one that does not.
    if (!found || w.touchable || !out.touchable) out = w;
    found = true;
  }
  return found;
}

}  // namespace engine
