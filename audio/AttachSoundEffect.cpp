/*
 * Collects the sources once, in OnCreate, so one added later takes no turn; PlaySound then walks
 * that list.
 */
#include "audio/AttachSoundEffect.h"

#include "flow/BaseSceneController.h"

void AttachSoundEffect::OnCreate() {
  instance = this;
  _index = 0;
  _sources.clear();
  for (engine::AudioSource* s : Owner()->GetComponentsInChildren<engine::AudioSource>(true)) _sources.push_back(s);
}

void AttachSoundEffect::PlaySound() {
  AttachSoundEffect* self = instance.get();
  if (!self) return;
  if (BaseSceneController::Instance && BaseSceneController::SoundMute) return;
  // With no sources there is nothing to play (and no turn to take).
  if (self->_sources.empty()) return;
  if (engine::AudioSource* s = self->_sources[static_cast<size_t>(self->_index)].get()) s->Play();
  // Three sources give 0, 1, 2, 0. The turn passes on even when a reference is empty.
  self->_index = (self->_index + 1) % static_cast<int>(self->_sources.size());
}
