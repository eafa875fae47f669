// Small sound files for tests, written on the fly.
#pragma once
#include <string>

/// A silent 16-bit PCM WAV of `frames` frames under the test's temp folder;
/// `extra` puts an odd-sized chunk before the data. Returns its path.
std::string WriteWav(const std::string& name, int rate, int channels, int frames, bool extra = false);
