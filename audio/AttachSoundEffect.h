// The click heard each time the rope wraps a peg. The sources on this object
// and its children take turns, so a quick run of wraps overlaps instead of
// cutting itself short.
#pragma once
#include <vector>

#include "audio/AudioRun.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/KeptRef.h"

class AttachSoundEffect : public engine::Component {
 public:
  /// The component created last.
  static inline engine::KeptRef<&AudioRun::attachSound> instance;

  /// Plays the next source; nothing without an instance or sources, or while muted.
  static void PlaySound();

  /// Sources in hierarchy order, inactive ones included.
  const std::vector<engine::Ref<engine::AudioSource>>& Sources() const { return _sources; }
  /// The source to play next.
  int Index() const { return _index; }

  void OnCreate() override;

 private:
  std::vector<engine::Ref<engine::AudioSource>> _sources;
  int _index = 0;
};
