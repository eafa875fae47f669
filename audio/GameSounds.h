// The game's sound objects, as a scene would carry them: three attach sources
// (a plucked tone each, a third apart), the effects controller with its clip
// lists, and the music playlist on the given music source.
#pragma once
#include <string>

namespace engine {
class AudioSource;
class Engine;
class Scene;
}  // namespace engine

/// Builds "Sounds" (attach sources as children), "SoundFx" and "Music" in scene.
/// soundsDir holds the clips (assets/sounds). The playlist plays on music, or
/// with none on a source of its own at the music volume.
void AddGameSounds(engine::Engine& e, engine::Scene* scene, const std::string& soundsDir, engine::AudioSource* music);
