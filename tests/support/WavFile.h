// Small sound files for tests, written on the fly.
#pragma once
#include <string>

/// A silent 16-bit PCM WAV of `frames` frames under the test's temp folder;
/// `extra` puts an odd-sized chunk before the data. Returns its path.
std::string WriteWav(const std::string& name, int rate, int channels, int frames, bool extra = false);

/// A mono 16-bit PCM WAV of `frames` frames of a sine at `hz`, peaking at
/// `amplitude` (1: full scale). Returns its path.
std::string WriteToneWav(const std::string& name, int rate, int frames, double hz, double amplitude);
