/*
 * Gathers a canvas's graphics by walking its object tree, then draws them in that same order, so
 * what comes later in the walk covers what came earlier.
 */
#include <algorithm>

#include "engine/Engine.h"
#include "engine/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {
void Collect(const SceneObject* o, std::vector<UIGraphic*>& out) {
  // An inactive object cuts off its whole subtree, while a disabled graphic drops only itself.
  if (!o->ActiveInHierarchy()) return;
  for (auto& c : o->Components())
    if (auto* g = dynamic_cast<UIGraphic*>(c.get()))
      if (g->Enabled()) out.push_back(g);
  for (auto* ch : o->Children()) Collect(ch, out);
}
}  // namespace

std::vector<UIGraphic*> Canvas::Graphics() const {
  std::vector<UIGraphic*> out;
  Collect(Owner(), out);
  return out;
}

void Canvas::Draw(RenderBackend& backend) const {
  float k = ScaleFactor();
  float h = GetEngine().ScreenSize().y;
  for (UIGraphic* g : Graphics()) g->Draw(backend, k, h);
}

std::vector<Canvas*> CanvasesInOrder(const Engine& engine) {
  auto canvases = engine.FindObjectsOfType<Canvas>();
  // The sort is stable, so canvases of equal sortOrder keep the engine's order.
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

}  // namespace engine
