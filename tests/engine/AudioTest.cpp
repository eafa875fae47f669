// Engine audio with the null backend: clip lengths from the files, play
// positions from the frame time, many sources at once, the record of sounds
// started, and the fallback when no device opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <thread>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempPath.h"
#include "WavFile.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/AudioLimiter.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"

using namespace enginetest;

namespace {

// Writes the low byte first, as Ogg and Vorbis want it, whatever the host's own byte order: 44100
// (0xAC44) becomes 44 AC 00 00.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

/// An Ogg stream's bare bones: a first page with the Vorbis identification
/// header and a last page whose sample position ends the stream.
std::string WriteOgg(const std::string& name, int rate, std::uint64_t samples) {
  // A page here holds a single segment: marker, version, flags, 64-bit position, twelve zero bytes
  // where the serial number, page number and checksum belong, then the segment count and the
  // segment's length. A length byte of 255 would mean that the packet runs on, so a payload must
  // stay under 255 bytes. The checksum is left zero, so only a reader that does not verify it
  // takes the file.
  auto page = [](std::uint64_t granule, const std::string& payload) {
    std::string p = "OggS";
    p += '\0';
    p += '\0';
    Put32(p, static_cast<std::uint32_t>(granule));
    Put32(p, static_cast<std::uint32_t>(granule >> 32));
    p += std::string(12, '\0');
    p += '\1';
    p += static_cast<char>(payload.size());
    return p + payload;
  };
  std::string ident = "\x01vorbis";
  Put32(ident, 0);
  ident += '\1';
  Put32(ident, static_cast<std::uint32_t>(rate));
  // Bitrates and block sizes stay zero: a length needs only the sample rate written just before
  // and the final sample position.
  ident += std::string(13, '\0');
  std::string path = UniqueTempPath(name);
  // A position of all ones means that no packet ends on that page. The file closes with such a
  // page, so a reader cannot simply take the last one; it has to go back to the page that carries
  // `samples`. The run of z puts bytes between the pages that belong to none.
  std::ofstream(path, std::ios::binary) << page(0, ident) << page(~std::uint64_t(0) - 0, "x") << std::string(500, 'z')
                                        << page(samples, "end") << page(~std::uint64_t(0), "open");
  return path;
}

struct AudioTest : EngineTest {
  // Each source gets an object of its own, so destroying one source's owner leaves the others
  // playing.
  engine::AudioSource* Source(const std::string& object, engine::ClipHandle clip) {
    auto* s = engine.CreateObject(object)->AddComponent<engine::AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
};

}  // namespace

// Length is samples per channel over rate: 2000 / 8000 = 0.25, 66150 / 22050 = 3, and for the Ogg
// file 110250 / 44100 = 2.5.
TEST(AudioFile, LengthsComeFromTheHeaders) {
  struct Case {
    std::string path;
    double seconds;
  } cases[] = {
      {WriteWav("mono.wav", 8000, 1, 2000), 0.25},
      {WriteWav("stereo.wav", 22050, 2, 22050 * 3, true), 3.0},
      {WriteOgg("clip.ogg", 44100, 44100 * 2 + 22050), 2.5},
  };
  for (const Case& c : cases) {
    // Starts at a value no clip can have, so a reader that returns true without setting the length
    // fails the comparison.
    double got = -1;
    std::string error;
    EXPECT_TRUE(engine::ReadClipLength(c.path, got, error)) << c.path << ": " << error;
    EXPECT_DOUBLE_EQ(got, c.seconds) << c.path;
  }
}

TEST(AudioFile, RefusesWhatIsNotASoundFile) {
  std::string text = UniqueTempPath("notes.txt");
  std::ofstream(text) << "just words";
  std::string riff = UniqueTempPath("avi.wav");
  std::ofstream(riff, std::ios::binary) << "RIFF\x04\0\0\0AVI ";
  for (const std::string& path : {UniqueTempPath("missing.wav"), text, riff}) {
    double got = 0;
    std::string error;
    EXPECT_FALSE(engine::ReadClipLength(path, got, error)) << path;
    // The string starts empty, so the reader itself must have given a reason for refusing.
    EXPECT_FALSE(error.empty()) << path;
  }
}

TEST_F(AudioTest, AClipPlaysForItsLengthInFrameTime) {
  auto clip = engine::Audio::LoadClip(WriteWav("quarter.wav", 8000, 1, 2000));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "quarter.wav");
  EXPECT_EQ(engine::Audio::LoadClip(clip->path), clip) << "cached by path";
  auto* s = Source("Speaker", clip);
  s->volume = 0.5f;
  // Moves the frame count on before playing, so the recorded start frame is checked against
  // something other than the very beginning.
  Frames(3);
  s->Play();
  long long started = engine.FrameCount();
  // 0.25 s is exactly 15 frames of 1/60 s: playing through the 14th, over in the 15th.
  Frames(14);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->PlayTime(), 14.0 / 60.0, 1e-6);
  auto played = engine::Audio::Played();
  // Stops the test here if the record is missing, since the lines below index into it.
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].frame, started);
  EXPECT_EQ(played[0].endFrame, started + 15) << "predicted while it plays";
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
  played = engine::Audio::Played();
  EXPECT_EQ(played[0].endFrame, started + 15) << "recorded when it ended";
  EXPECT_EQ(played[0].clip, "quarter.wav");
  EXPECT_EQ(played[0].source, "Speaker");
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
}

// The clip is 4000 / 8000 = 0.5 s, or 30 frames at normal speed. The four sources start in the
// same frame and differ only in how they end, and the record lists them in the order they were
// played: fast, looped, stopped, doomed.
TEST_F(AudioTest, PitchLoopStopAndDestroyEndSoundsAsTheySay) {
  auto clip = engine::Audio::LoadClip(WriteWav("half.wav", 8000, 1, 4000));
  auto* fast = Source("Fast", clip);
  fast->pitch = 2;
  auto* looped = Source("Loop", clip);
  looped->loop = true;
  auto* stopped = Source("Stopped", clip);
  auto* doomed = Source("Doomed", clip);
  Frames(1);
  long long f0 = engine.FrameCount();
  for (auto* s : {fast, looped, stopped, doomed}) s->Play();
  Frames(5);
  stopped->Stop();
  // Destruction is deferred to the end of a frame, so the sound lives one frame longer than the
  // one stopped directly above. The pointer must not be used once the next frame has run; the
  // checks below read only the record.
  engine.Destroy(doomed->Owner());
  Frames(40);
  EXPECT_FALSE(fast->IsPlaying());
  EXPECT_TRUE(looped->IsPlaying()) << "a loop plays until stopped";
  // After 5 + 40 frames 0.75 s have passed; the loop wrapped once at 0.5 s and stands at 0.25 s.
  EXPECT_NEAR(looped->PlayTime(), std::fmod(45.0 / 60.0, 0.5), 1e-6);
  EXPECT_FALSE(stopped->IsPlaying());
  auto played = engine::Audio::Played();
  ASSERT_EQ(played.size(), 4u);
  EXPECT_EQ(played[0].endFrame, f0 + 15) << "twice the speed, half the length";
  // A loop has no end to predict, so its record holds -1 for as long as it plays.
  EXPECT_EQ(played[1].endFrame, -1);
  EXPECT_EQ(played[2].endFrame, f0 + 5);
  EXPECT_EQ(played[3].endFrame, f0 + 6) << "destroyed at the end of the next frame";
}

// 600 samples at 6000 Hz last 0.1 s, or 6 frames. The second Play comes 3 frames into the first,
// so an end still counted from the first would fall at restart + 3 and not at restart + 6.
TEST_F(AudioTest, PlayingAgainRestartsAndARoutineCanWaitForTheEnd) {
  auto clip = engine::Audio::LoadClip(WriteWav("tenth.wav", 6000, 1, 600));
  auto* s = Source("Speaker", clip);
  long long endedAt = -1;
  auto* host = engine.CreateObject("Host")->AddComponent<Recorder>(&calls, "host");
  Frames(1);
  s->Play();
  Frames(3);
  s->Play();
  long long restart = engine.FrameCount();
  // The source and the result pointer are passed as parameters because those are kept in the
  // coroutine's own frame. Captures would live in the lambda object, which is gone after this
  // statement while the routine is still waiting.
  host->StartRoutine([](engine::AudioSource* src, long long* out) -> engine::Routine {
    co_await engine::Wait::Until([src] { return !src->IsPlaying(); });
    *out = engine::Time::FrameCount();
  }(s, &endedAt));
  Frames(20);
  EXPECT_EQ(endedAt, restart + 6) << "0.1 s is 6 frames from the restart";
  auto played = engine::Audio::Played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].endFrame, restart) << "the first play was cut by the second";
  EXPECT_EQ(played[1].endFrame, restart + 6);
}

// The failure is remembered by path: both loads return an empty handle, but only the first one
// logs. A source without a clip may still be told to play; it leaves no record behind.
TEST_F(AudioTest, AnUnreadableClipWarnsOnceAndPlaysNothing) {
  engine::Log::Clear();
  std::string path = UniqueTempPath("nothing.ogg");
  EXPECT_FALSE(engine::Audio::LoadClip(path));
  EXPECT_FALSE(engine::Audio::LoadClip(path));
  EXPECT_EQ(engine::Log::Lines().size(), 1u);
  auto* s = Source("Speaker", nullptr);
  s->Play();
  Frames(1);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(engine::Audio::Played().empty());
}

TEST(AudioDevice, NoDeviceFallsBackToSilenceWithOneWarning) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied at once, because the setenv below may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Log::Clear();
  {
    engine::EngineConfig config;
    config.audioDevice = true;
    engine::Engine e(config);
    EXPECT_FALSE(engine::Audio::HasDevice());
    auto* s = e.CreateObject("Speaker")->AddComponent<engine::AudioSource>();
    s->clip = engine::Audio::LoadClip(WriteWav("fallback.wav", 8000, 1, 800));
    s->Play();
    // The clip lasts 800 / 8000 = 0.1 s, six frames, so after this single frame it must still be
    // playing.
    e.RunFrame(kFrame);
    EXPECT_TRUE(s->IsPlaying()) << "positions are kept without a device";
  }
  // A variable that was unset is removed again and not set to an empty string, since later tests
  // in this process see the same environment.
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
  // Counted after the engine is gone, so construction, the frame and shutdown together may log
  // just this one line.
  ASSERT_EQ(engine::Log::Lines().size(), 1u);
  EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Warning);
  EXPECT_NE(engine::Log::Lines()[0].text.find("No audio device"), std::string::npos);
}

namespace {

/// SDL's disk driver for as long as it lives: the device's output goes to a file.
struct DiskAudio {
  std::string file = UniqueTempPath("device_out.raw");
  std::string oldDriver, oldFile;
  bool hadDriver = false, hadFile = false;
  // The environment is read when the device opens, so this object has to exist before the engine
  // runs its first frame, and it should outlive the engine. Removing the file keeps output from an
  // earlier run from being counted by WaitFor.
  DiskAudio() {
    Save("SDL_AUDIODRIVER", oldDriver, hadDriver);
    Save("SDL_DISKAUDIOFILE", oldFile, hadFile);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::remove(file.c_str());
  }
  ~DiskAudio() {
    Restore("SDL_AUDIODRIVER", oldDriver, hadDriver);
    Restore("SDL_DISKAUDIOFILE", oldFile, hadFile);
  }
  // `had` tells an unset variable from one set to an empty string; Restore needs the difference to
  // put back exactly what was there.
  static void Save(const char* name, std::string& value, bool& had) {
    const char* v = std::getenv(name);
    had = v != nullptr;
    if (v) value = v;
  }
  static void Restore(const char* name, const std::string& value, bool had) {
    if (had) setenv(name, value.c_str(), 1); else unsetenv(name);
  }
  /// Waits (the driver writes in real time) until `seconds` of stereo float output are in the file.
  bool WaitFor(double seconds) const {
    // A frame is two floats, 8 bytes, so 0.8 s comes to 35280 frames or 282240 bytes.
    auto want = static_cast<std::uintmax_t>(seconds * 44100) * 2 * sizeof(float);
    // 500 tries 20 ms apart give up after about ten seconds.
    for (int i = 0; i < 500; ++i) {
      std::error_code ec;
      if (std::filesystem::file_size(file, ec) >= want) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  /// The louder channel of each frame.
  std::vector<float> Read() const {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Integer division drops a frame that was only partly written at the end of the file.
    std::vector<float> out(bytes.size() / (2 * sizeof(float)));
    for (size_t i = 0; i < out.size(); ++i) {
      float l, r;
      // Copied bytewise because a char buffer holds no float objects to read through a cast
      // pointer.
      std::memcpy(&l, &bytes[i * 8], 4);
      std::memcpy(&r, &bytes[i * 8 + 4], 4);
      out[i] = std::max(std::fabs(l), std::fabs(r));
    }
    return out;
  }
};

}  // namespace

// A window's device opens once the first frame is done; music started before
// it is heard from the device, streamed, and eight loud effects started in
// one frame over it come out under full scale, held by the output's limiter.
TEST(AudioDevice, OpensAfterTheFirstFrameAndTheLoudestMixStaysUnderFullScale) {
  // Declared outside the engine's block, so the environment is put back only after the engine has
  // been destroyed.
  DiskAudio disk;
  std::vector<float> out;
  {
    engine::EngineConfig config;
    config.audioDevice = true;
    engine::Engine e(config);
    auto* music = e.CreateObject("Music")->AddComponent<engine::AudioSource>();
    music->clip = engine::Audio::LoadMusic(WriteToneWav("tune.wav", 44100, 44100 * 2, 220, 0.5));
    ASSERT_TRUE(music->clip && music->clip->streamed);
    music->mix = engine::AudioMix::Music;
    music->Play();
    EXPECT_FALSE(engine::Audio::HasDevice()) << "nothing opens before the first frame";
    e.RunFrame(kFrame);
    ASSERT_TRUE(engine::Audio::HasDevice()) << "SDL's disk driver opens";
    // 13230 frames, 0.3 s. Eight of these in step at 0.9 each, over music at 0.5, would add up to
    // as much as 7.7 without the limiter.
    auto bell = engine::Audio::LoadClip(WriteToneWav("bell.wav", 44100, 44100 * 3 / 10, 660, 0.9));
    for (int i = 0; i < 8; ++i) {
      auto* s = e.CreateObject("Fx" + std::to_string(i))->AddComponent<engine::AudioSource>();
      s->clip = bell;
      s->Play();
    }
    e.RunFrame(kFrame);
    // The engine runs no more frames while this waits, so the device has to keep pulling sound on
    // its own. 0.8 s reaches past frame 30870, where the music-only stretch examined below ends.
    ASSERT_TRUE(disk.WaitFor(0.8));
  }
  out = disk.Read();
  ASSERT_GT(out.size(), 30000u);
  float peak = *std::max_element(out.begin(), out.end());
  EXPECT_LE(peak, engine::PeakLimiter::kCeiling) << "eight effects at 0.9 each, held under -1 dBFS";
  EXPECT_GT(peak, 0.8f * engine::PeakLimiter::kCeiling) << "held, not silent";
  // After the effects (0.3 s) the music sounds on alone, at its own level.
  float musicPeak = *std::max_element(out.begin() + 44100 / 2, out.begin() + 44100 * 7 / 10);
  // Measured from 0.5 s to 0.7 s, frames 22050 to 30870. A limiter that had not let go after the
  // effects would leave the music well below 0.5.
  EXPECT_NEAR(musicPeak, 0.5f, 0.05f);
}

// Nothing is decoded while the game starts: with the device open, the effects
// are decoded one a frame (a file gone by then is reported when its turn
// comes), and music, streamed as it plays, is never decoded ahead.
TEST(AudioDevice, EffectsAreDecodedOneAFrameAfterTheFirstAndMusicNever) {
  DiskAudio disk;
  engine::Log::Clear();
  {
    engine::EngineConfig config;
    config.audioDevice = true;
    engine::Engine e(config);
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
      files.push_back(WriteToneWav("fx" + std::to_string(i) + ".wav", 44100, 4410, 440, 0.5));
      ASSERT_TRUE(engine::Audio::LoadClip(files.back()));
    }
    files.push_back(WriteToneWav("music.wav", 44100, 44100, 220, 0.5));
    ASSERT_TRUE(engine::Audio::LoadMusic(files.back()));
    // Opens the device but must not decode yet: the files still exist here, so a decode in this
    // frame would succeed quietly and leave fewer than three warnings below.
    e.RunFrame(kFrame);
    ASSERT_TRUE(engine::Audio::HasDevice());
    // Gone from the disk: each decode that comes later says so.
    for (const std::string& f : files) std::remove(f.c_str());
    std::vector<size_t> warnings;
    for (int frame = 0; frame < 5; ++frame) {
      e.RunFrame(kFrame);
      // The running total, not the count for this frame: 1, 2, 3 is one new warning a frame, and
      // the repeated 3 means nothing is left to decode.
      warnings.push_back(engine::Log::Lines().size());
    }
    EXPECT_EQ(warnings, (std::vector<size_t>{1, 2, 3, 3, 3})) << "one effect a frame, the music not at all";
    for (const auto& line : engine::Log::Lines()) EXPECT_EQ(line.text.find("music.wav"), std::string::npos);
  }
}

TEST(Random, TheSameSeedGivesTheSamePicksWithinTheirRange) {
  engine::Random::Generator a(42), b(42), c(43);
  std::vector<int> fromA, fromB, fromC;
  for (int i = 0; i < 200; ++i) {
    fromA.push_back(a.Range(0, 3));
    fromB.push_back(b.Range(0, 3));
    fromC.push_back(c.Range(0, 3));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);
  for (int v : fromA) EXPECT_TRUE(v >= 0 && v < 3);
  // 200 picks over three values average about 67 each, so more than 40 shows a fair spread without
  // asking for an exact one.
  for (int k = 0; k < 3; ++k) EXPECT_GT(std::count(fromA.begin(), fromA.end(), k), 40) << k;
  // The upper bound is exclusive, so 5 to 5 is an empty range and gives its lower bound; -2 to -1
  // holds only -2.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(-2, -1), -2);
  float v = a.Value();
  EXPECT_TRUE(v >= 0 && v < 1);
}

TEST(Random, EachEngineStartsFromItsSeed) {
  // Draws come from the shared generator, not from one owned by `e`. Two runs with seed 7 can
  // match only if constructing an engine seeds it anew; otherwise the second run would carry on
  // where the first stopped.
  auto picks = [](std::uint64_t seed) {
    engine::EngineConfig config;
    config.seed = seed;
    engine::Engine e(config);
    std::vector<int> out;
    for (int i = 0; i < 20; ++i) out.push_back(engine::Random::Range(0, 1000));
    return out;
  };
  EXPECT_EQ(picks(7), picks(7));
  EXPECT_NE(picks(7), picks(8));
}
