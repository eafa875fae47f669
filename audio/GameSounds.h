// The game's sound objects, as a scene would carry them: three attach sources
// (a plucked tone each, a third apart), the effects controller with its clip
// lists, and the music playlist on the given music source.
#pragma once
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Engine;
class Scene;
}  // namespace engine

/// Builds "Sounds" (attach sources as children), "SoundFx" and "Music" in scene.
/// soundsDir holds the clips (assets/sounds). The playlist plays on music, or
/// with none on a source of its own at the music volume.
void AddGameSounds(engine::Engine& e, engine::Scene* scene, const std::string& soundsDir, engine::AudioSource* music);

/// The music tracks' file names (in soundsDir), in playlist order.
std::vector<std::string> MusicFiles();

/// The browser build ships the music after the first frame: while this is on, a
/// track not yet on disk is left out quietly and the playlist stays silent.
void SetMusicArrivesLater(bool later);

/// The tracks are on disk now: the playlist takes them and starts playing.
void MusicArrived(const std::string& soundsDir);
