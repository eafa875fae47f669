// The level select of the main menu: pages of numbered level buttons, each page
// in a scene of its own ("LevelSelect_1", ...), laid out side by side in one
// moving panel that follows the player's drag and settles on the nearest page.
// The page nearest the centre is focused: its buttons fade in one after
// another, the page that loses the focus fades its buttons out.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/KeptRef.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UiRun.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

class LevelSelectBlueprint;

class LevelSelectController : public engine::Component {
 public:
  /// Buttons on one page.
  static constexpr int kButtonsPerPage = 12;
  /// Distance between two pages in the moving panel, in panel units.
  static constexpr float kPageSpacing = 480;
  /// Settle time and the wait after the last input.
  static constexpr float kSettleSeconds = 0.5f;
  static constexpr float kInputWait = 0.2f;
  /// A page spans the interface's reference width: finger movements are
  /// measured in its pixels, so a swipe feels the same on every screen.
  static constexpr float kReferencePageWidth = 1080;
  /// Finger movement per frame (reference pixels) below which the speed is kept.
  static constexpr float kDeadZone = 10;
  /// Seconds between the fades of two buttons of a page.
  static constexpr float kButtonFadeStep = 0.1f;
  /// A touch that moved the panel further than this is a drag, not a press.
  static constexpr float kPressSlop = 24;
  /// Below this drawn alpha a level button counts as unseen and takes no touch.
  static constexpr float kMinTouchAlpha = 0.05f;

  static inline engine::KeptRef<&UiRun::levelSelect> Instance;

  std::vector<engine::Ref<LevelSelectBlueprint>> LevelSelectBlueprints;

  /// Pages needed for this many levels (at least one).
  static int PageCount(int levels);
  /// Name of the scene of page p (1-based).
  static std::string PageSceneName(int page);
  /// The page nearest the scroll distance u: u / 480 truncated, plus one when
  /// the remainder passes half a page. May fall outside the pages.
  static int NearestPage(float u);

  /// Starts the level select with `parent` as the moving panel: loads the page scenes.
  static void Initiate(engine::SceneObject* parent);
  static void EnablePanelMovement();
  static void DisablePanelMovement();
  static void AddBluePrint(LevelSelectBlueprint* page);
  static void FocusLevelSelect(int index);
  /// Moves the panel to page `index` at once (clamped to the pages) and focuses it.
  static void ShowPage(int index);

  bool CanMove() const { return _canMove; }
  int FocusedPage() const { return _currentFocusIndex; }
  float PanelX() const;
  float PanelSpeed() const { return _panelSpeed; }
  /// True while the current touch has dragged the panel: its release presses nothing.
  bool TouchIsDrag() const { return _dragDistance > kPressSlop; }
  /// Called by a page after numbering: the page to show when the pages are in place.
  int StartPage = 0;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForSceneLoad(engine::Ref<engine::SceneObject> parent);
  engine::Routine ControlLevelSelectPanels();
  void SetPanelX(float x);
  /// Reference pixels per screen pixel, from the panel's drawn width.
  float ReferencePerPixel() const;
  engine::Vec2 PointerPosition() const;
  bool InputHeld() const;
  /// Level buttons take touches only where they can be seen: drawn, and inside
  /// the level viewport (pages off to the side overlap the main panel's buttons).
  void LetOnlyButtonsInViewTakeTouches();

  engine::Ref<engine::SceneObject> _levelSelectPanel;
  engine::Vec2 _lastPanelPosition;
  int _currentFocusIndex = 0;
  float _inputTimer = 0;
  float _panelSpeed = 0;
  bool _isSMoothingLevelSelect = false;
  bool _canMove = false;
  float _dragDistance = 0;
  bool _wasHeld = false;
  int _pagesExpected = 0;
};

/// One page of level buttons, in its own page scene.
class LevelSelectBlueprint : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> Extras;
  engine::Ref<engine::SceneObject> LevelSelectCanvas;
  engine::Ref<engine::SceneObject> LevelSelectPanel;
  std::vector<engine::Ref<engine::SceneObject>> LevelButtons;

  /// Places and numbers the page; returns the first number of the next page.
  /// Buttons past the last level are hidden.
  int Activate(engine::SceneObject* parent, int startSceneIndex, int levelSelectIndex);
  void Focus();
  void UnFocus();
  bool Focused() const { return _focused; }
  /// Asks the main menu for that level.
  static void LevelButtonClicked(int levelIndex);
  /// Shows each button's won mark from the saved progress.
  void RefreshWonMarks();

  void OnCreate() override;

 private:
  engine::Routine AsyncButtonFadeIn();
  engine::Routine AsyncButtonFadeOut();
  std::vector<engine::Ref<engine::Animator>> _buttonAnimators;
  std::vector<int> _numbers;
  bool _focused = false;
  engine::RoutineHandle _fade;
};
