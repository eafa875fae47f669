// The modal panels over a level (no ads, no hints, the wait for the platform)
// and the cover of the one-time hint tutorial: each opens over the dimming
// and closes with it, tells the interface through FlowHooks, and keeps its
// "open" flag in the running game's GameRun. No state of its own.
#pragma once

class ModalPanels {
 public:
  static void OpenNoAds();
  static void CloseNoAds();
  static void OpenNoHints();
  static void CloseNoHints();
  static void OpenAsync();
  static void CloseAsync();

  /// The hint tutorial's hand over the dimming; the rope cannot be dragged meanwhile.
  static void ActivateHintTutorial();
  static void DisableHintTutorial();
};
