// Builds the three modal panels of the interface scene on a canvas of their
// own, above the dimming of the board. Every panel starts inactive.
#pragma once
#include <string>

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine
class NoAdsCanvasController;
class NoHintsCanvasController;
class AsyncWaitCanvasController;

struct ModalPanels {
  engine::SceneObject* canvas = nullptr;
  NoAdsCanvasController* noAds = nullptr;
  NoHintsCanvasController* noHints = nullptr;
  AsyncWaitCanvasController* asyncWait = nullptr;
};

/// Canvas sort order of the panels: over the interface and the dimming, under the level-change fade.
constexpr int kModalPanelsSortOrder = 50;

/// The panels' objects are named "NoAdsPanel", "NoHintsPanel" and "AsyncWaitPanel";
/// their buttons "NoAdsMaybeLater" ("Close"; a build with a store also offers
/// "NoAdsOption0" and "NoAdsOption1"), "NoHintsOption0", "NoHintsOption1" and
/// "NoHintsMaybeLater".
ModalPanels BuildModalPanels(engine::Engine& engine, engine::Scene& scene, const std::string& fontPath);
