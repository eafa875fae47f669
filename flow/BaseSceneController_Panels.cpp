// The level controller's modal panels, hint tutorial, mute fade and menu zoom.
#include "board/Pointer.h"
#include "engine/AudioSource.h"
#include "engine/Time.h"
#include "flow/BaseSceneController.h"
#include "flow/Settings.h"
#include "flow/CameraScaler.h"
#include "flow/FlowHooks.h"
#include "flow/MainCamera.h"

// The four panels follow one pattern: opening raises the blur, calls the interface hook and sets a
// static flag, and closing reverses all three, so an open needs its matching close. Other parts
// read some of these flags through hooks. The mute toggle reports first and leaves the flip of
// SoundMute and the volume change to a routine on the controller. The menu zoom starts its routine
// on the main camera's scaler instead.
void BaseSceneController::OpenNoAds() {
  ActivateBlur(140);
  const FlowHooks& hooks = FlowHooks::Get();
  FlowHooks::Call(hooks.openNoAds);
  // The ropeHeld hook that InstallFlowHooks gives the board answers from this flag; the other
  // panels' flags have no part in that answer.
  IsNoAdsOpen = true;
  long long level = CurrentLevelIndex();
  // The last argument is false because the next call sends a hit with its own action and label.
  FlowHooks::Call(hooks.reportParameterEvent, "UI_Interaction_NoAds_Open", "Level", level, false);
  FlowHooks::Call(hooks.reportHit, "UI_Interaction", "No_Ads", "Level_" + std::to_string(level), -1);
}

void BaseSceneController::CloseNoAds() {
  DeActivateBlur();
  const FlowHooks& hooks = FlowHooks::Get();
  FlowHooks::Call(hooks.closeNoAds);
  IsNoAdsOpen = false;
  // Closing sends no hit of its own, so the last argument asks for the event to be mirrored as
  // one.
  FlowHooks::Call(hooks.reportParameterEvent, "UI_Interaction_NoAds_Close", "Level",
                  static_cast<long long>(CurrentLevelIndex()), true);
}

void BaseSceneController::OpenNoHints() {
  ActivateBlur(140);
  const FlowHooks& hooks = FlowHooks::Get();
  FlowHooks::Call(hooks.openNoHints);
  IsNoHintsOpen = true;
  long long level = CurrentLevelIndex();
  FlowHooks::Call(hooks.reportParameterEvent, "UI_Interaction_NoHints_Open", "Level", level, true);
  FlowHooks::Call(hooks.reportHit, "UI_Interaction", "No_Hints", "Level_" + std::to_string(level), -1);
}

void BaseSceneController::CloseNoHints() {
  DeActivateBlur();
  const FlowHooks& hooks = FlowHooks::Get();
  FlowHooks::Call(hooks.closeNoHints);
  IsNoHintsOpen = false;
  FlowHooks::Call(hooks.reportParameterEvent, "UI_Interaction_NoHints_Close", "Level",
                  static_cast<long long>(CurrentLevelIndex()), true);
}

void BaseSceneController::OpenAsync() {
  ActivateBlur(150);
  FlowHooks::Call(FlowHooks::Get().openAsyncWait);
  IsAsyncOpen = true;
}

void BaseSceneController::CloseAsync() {
  DeActivateBlur();
  FlowHooks::Call(FlowHooks::Get().closeAsyncWait);
  IsAsyncOpen = false;
}

void BaseSceneController::ActivateHintTutorial() {
  ActivateBlur(130);
  FlowHooks::Call(FlowHooks::Get().showHintTutorialHand);
  // The rope views read this flag through their hintTutorialActive hook.
  IsHintTutorialActive = true;
  // The rope cannot be dragged while the tutorial shows.
  if (Pointer::Instance) Pointer::Instance->IsGameReady = false;
}

void BaseSceneController::DisableHintTutorial() {
  DeActivateBlur();
  FlowHooks::Call(FlowHooks::Get().hideHintTutorialHand);
  IsHintTutorialActive = false;
  if (Pointer::Instance) Pointer::Instance->IsGameReady = true;
}

void BaseSceneController::MuteUnmuteSound() {
  BaseSceneController* self = Instance.get();
  if (!self) return;
  // Two fades at once would both write the volume. The stopped fade never reaches its final mute
  // assignment; the new one flips SoundMute again and settles the switch at its own end.
  if (self->_muteRoutine) self->StopRoutine(self->_muteRoutine);
  int level = CurrentLevelIndex();
  const FlowHooks& hooks = FlowHooks::Get();
  std::string clip = hooks.musicClipName ? hooks.musicClipName() : std::string();
  FlowHooks::Call(hooks.reportEvent, "UI_Interaction_Mute", std::vector<std::pair<std::string, long long>>{{"Level", level}});
  FlowHooks::Call(hooks.reportTextEvent, "UI_Interaction_Mute", "Clip", clip);
  // SoundMute still holds the state before the toggle, since MuteFade flips it and starts only
  // below. So 1 reports sound coming back and -1 reports sound going off.
  long long value = SoundMute ? 1 : -1;
  FlowHooks::Call(hooks.reportHit, "UI_Interarction", "Sound_Mute", "Level_" + std::to_string(level), value);
  FlowHooks::Call(hooks.reportHit, "UI_Interarction", "Sound_Mute", "Clip_" + clip, value);
  self->_muteRoutine = self->StartRoutine(self->MuteFade());
}

engine::Routine BaseSceneController::MuteFade() {
  const float base = kMuteFadeSeconds;
  float timer = base;
  SoundMute = !SoundMute;
  // Both ends are fixed and the current volume is not read, so a toggle in the middle of a fade
  // starts again from a full end.
  float from = kMusicVolume, to = 0;
  if (!SoundMute) {
    // The source is unmuted before the volume rises, or the fade in would be silent. When muting,
    // the switch waits until after the loop so the fade out is heard.
    if (_bgMusicSource) _bgMusicSource->mute = false;
    from = 0;
    to = kMusicVolume;
  }
  while (timer > 0) {
    // The fraction runs from 0 towards 1 as timer falls: with a quarter of base elapsed it is
    // 0.25. The first pass writes exactly the starting volume.
    if (_bgMusicSource) _bgMusicSource->volume = engine::Lerp(from, to, (base - timer) / base);
    timer -= engine::Time::DeltaTime();
    co_await engine::Wait::NextFrame();
  }
  // The volume keeps its last step; only the mute switch is settled.
  if (_bgMusicSource) _bgMusicSource->mute = SoundMute;
}

// Both targets come from OriginalScale and not from the current size, so repeated calls do not
// multiply the zoom. Does nothing without a controller, a main camera or a scaler on it.
void BaseSceneController::AdjustCamera(bool uiOpen) {
  BaseSceneController* self = Instance.get();
  if (!self) return;
  engine::Camera* cam = MainCamera::Instance();
  CameraScaler* scaler = cam ? cam->GetComponent<CameraScaler>() : nullptr;
  if (!scaler) return;
  // Zooms are not stopped by later ones: the one that ends last leaves its size.
  if (uiOpen)
    scaler->StartRoutine(scaler->SmoothScaler(0.2f, scaler->OriginalScale, scaler->CameraReturnScaleCruve));
  else
    scaler->StartRoutine(scaler->SmoothScaler(Settings::ZoomSeconds(self->ZoomOutTime),
                                              scaler->OriginalScale * Settings::ZoomFactor(self->ZoomOutAmount)));
}
