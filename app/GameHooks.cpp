#include "app/GameHooks.h"

#include <string>

#include "audio/AttachSoundEffect.h"
#include "board/BoardHooks.h"
#include "flow/BaseSceneController.h"
#include "flow/GameHooks.h"
#include "services/PlatformServiceManager.h"

void InstallGameHooks() {
  InstallFlowHooks();
  static bool installed = false;
  if (installed) return;
  installed = true;

  BoardHooks& board = BoardHooks::Get();
  board.Attached.Add([] { AttachSoundEffect::PlaySound(); });
  board.FirstCircleTurned.Add([] {
    if (!BaseSceneController::AnalyticsReady) return;
    long long level = BaseSceneController::CurrentLevelIndex();
    PlatformServiceManager::ReportEvent("Circle_Rotation_Change", {{"Level", level}});
    PlatformServiceManager::ReportAnalyticsEvent("Player_Behaviour", "Circle_RotationChange",
                                                 "Level_" + std::to_string(level), 1);
  });
}
