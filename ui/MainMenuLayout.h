// The main menu scene and its level-select page scenes, built as authored
// scene content would be; and the templates the menu copies (the back-to-menu
// canvas, its fade image and the watermark).
#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine
class MainMenuController;

/// The "Main Menu" scene: camera-less canvas with the main and level panels,
/// the menu's controller and the level select's controller.
MainMenuController* BuildMainMenuScene(engine::Engine& e, engine::Scene& scene);
/// Page scene p (1-based): one page of level buttons.
void BuildLevelSelectPage(engine::Engine& e, engine::Scene& scene, int page);
/// The templates "Canvas", "SceneTransitionWhite" and "WaterMark".
void RegisterMainMenuTemplates(engine::Engine& e);
