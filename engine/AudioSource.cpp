/*
 * Passes a source's calls to the engine's AudioSystem, remembering only the voice number it
 * returns.
 */
#include "engine/AudioSource.h"

#include "engine/AudioSystem.h"
#include "engine/Engine.h"

namespace engine {

void AudioSource::Play() {
  AudioSystem& a = GetEngine().Sounds();
  if (voice_) a.Stop(voice_);
  voice_ = a.Play(*this);
}

void AudioSource::Stop() {
  if (!voice_) return;
  GetEngine().Sounds().Stop(voice_);
  voice_ = 0;
}

// voice_ stays set after a clip runs out by itself, so the system must be asked as well.
bool AudioSource::IsPlaying() const { return voice_ && GetEngine().Sounds().IsPlaying(voice_); }

double AudioSource::PlayTime() const { return voice_ ? GetEngine().Sounds().PlayTime(voice_) : 0; }

void AudioSource::OnStart() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
