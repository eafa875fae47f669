/*
 * Connects the board and the rope views to the flow. Lambdas answer their questions about the
 * camera, templates and level state, and the board's events are passed on to WinSequence and
 * FXController. The lambdas look up their targets when called, so the hooks can be installed
 * before those objects exist.
 */
#include "flow/GameHooks.h"

#include "board/BoardHooks.h"
#include "flow/BaseSceneController.h"
#include "flow/MainCamera.h"
#include "flow/PrefabManager.h"
#include "flow/WinSequence.h"
#include "rope_view/FXController.h"
#include "rope_view/ViewHooks.h"

void InstallFlowHooks() {
  // Handlers are added to the events, so a second pass would run each of them twice. Both
  // RegisterBoardTemplates and CreatePrefabManager call this function.
  static bool installed = false;
  if (installed) return;
  installed = true;

  BoardHooks& board = BoardHooks::Get();
  board.mainCamera = [] { return MainCamera::Instance(); };
  board.ropeTemplate = [] { return PrefabManager::GetRopePrefab(); };
  board.ropeCurveTemplate = [] { return PrefabManager::GetBezierRopePrefab(); };
  board.indicatorTemplate = [] { return PrefabManager::GetIndicatorPrefab(); };
  board.ropeHeld = [] { return BaseSceneController::Instance && BaseSceneController::IsNoAdsOpen; };
  board.Won.Add([] { WinSequence::GameWin(); });
  board.RopeBlocked.Add([](engine::Vec2 at) { FXController::Intersect(at); });
  board.RopeFreed.Add([] { FXController::Disintersect(); });
  board.RopeCut.Add([](engine::Vec2 end, engine::Vec2 held, engine::Vec2 pull) {
    FXController::CreateRopeCut(end, held, pull);
  });

  ViewHooks& views = ViewHooks::Get();
  views.pivotHand = [] { return PrefabManager::GetPivotHand(); };
  views.ropeCutParticle = [] { return PrefabManager::GetRopeCutParticle(); };
  views.hintTutorialActive = [] { return BaseSceneController::IsHintTutorialActive; };
  views.currentLevelIndex = [] { return BaseSceneController::CurrentLevelIndex(); };
  // True while the controller's current level is a different scene from the one asked about; false
  // when there is no controller.
  views.levelSwapPending = [](engine::Scene* scene) {
    BaseSceneController* controller = BaseSceneController::Instance.get();
    return controller && controller->CurrentLevel() != scene;
  };
}
