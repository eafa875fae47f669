// Makes every sound of the game from scratch and writes them as Ogg Vorbis:
// plucked tones for the attach click, a rising chime for a win, soft wooden
// clicks for the menu and restart, a bell for the hint and two calm ambient
// loops for the music. Each file is decoded again and checked: effects peak
// below -6 dBFS, music peaks lower, nothing reaches -1 dBFS, every effect
// starts and ends in silence, and each loop's last sample runs on into its
// first without a jump.
//
//   cmake --build --preset release --target sounds    (writes assets/sounds)
//   build/release/kaveli_soundgen OUT_DIR
//
// Everything is deterministic: the same program writes the same sounds.
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

double Db(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-12)); }
double FromDb(double db) { return std::pow(10.0, db / 20); }
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

/// Small PCG, so that the music's note picks are the same everywhere.
struct Pcg {
  std::uint64_t s = 0x853c49e6748fea9bULL;
  std::uint32_t Next() {
    std::uint64_t old = s;
    s = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto x = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto r = static_cast<std::uint32_t>(old >> 59u);
    return (x >> r) | (x << ((32u - r) & 31u));
  }
  double Unit() { return (Next() >> 8) / 16777216.0; }
};

/// A mono buffer. A looped buffer adds every sound modulo its length, so that
/// tails ringing past the end sound again at the start.
struct Buffer {
  std::vector<double> s;
  bool loop = false;
  explicit Buffer(double seconds, bool looped = false)
      : s(static_cast<size_t>(std::llround(seconds * kRate)), 0.0), loop(looped) {}
  double Seconds() const { return static_cast<double>(s.size()) / kRate; }
  void Add(long long i, double v) {
    long long n = static_cast<long long>(s.size());
    if (loop) i = ((i % n) + n) % n;
    if (i >= 0 && i < n) s[static_cast<size_t>(i)] += v;
  }
};

/// One decaying sine: a raised-cosine attack, then an exponential decay, until it
/// falls 90 dB or (unlooped) the buffer ends.
void Partial(Buffer& b, double start, double freq, double amp, double attack, double decay) {
  if (freq >= kRate / 2.2) return;
  long long first = std::llround(start * kRate);
  double w = 2 * kPi * freq / kRate;
  long long len = static_cast<long long>((attack + decay * std::log(1 / FromDb(-90))) * kRate);
  if (b.loop) len = std::min<long long>(len, static_cast<long long>(b.s.size()));
  long long na = std::max<long long>(1, std::llround(attack * kRate));
  for (long long i = 0; i < len; ++i) {
    double env = i < na ? 0.5 - 0.5 * std::cos(kPi * i / na) : std::exp(-static_cast<double>(i - na) / (decay * kRate));
    b.Add(first + i, amp * env * std::sin(w * i));
  }
}

/// A plucked string: soft harmonics, the high ones dying first, a hint of stiffness.
void Pluck(Buffer& b, double start, double freq, double amp, double decay, double brightness = 1) {
  for (int k = 1; k <= 7; ++k) {
    double f = k * freq * std::sqrt(1 + 0.00035 * k * k);
    double a = amp * std::pow(k, -1.9) * (k == 1 ? 1 : brightness);
    Partial(b, start, f, a, 0.003, decay / (1 + 0.7 * (k - 1)));
  }
}

/// A struck wooden bar: the bar's own overtones (about 1 : 3.9 : 9.2), all short.
void Wood(Buffer& b, double start, double freq, double amp, double decay) {
  Partial(b, start, freq, amp, 0.0015, decay);
  Partial(b, start, freq * 3.93, amp * 0.22, 0.0012, decay * 0.35);
  Partial(b, start, freq * 9.2, amp * 0.05, 0.001, decay * 0.15);
}

/// A small bell: a hum below, the strike tone and the inharmonic bell partials.
void Bell(Buffer& b, double start, double freq, double amp, double decay) {
  static const double ratio[] = {0.5, 1.0, 1.19, 1.5, 2.0, 2.74, 3.76};
  static const double level[] = {0.25, 1.0, 0.28, 0.22, 0.38, 0.16, 0.07};
  static const double length[] = {1.3, 1.0, 0.65, 0.55, 0.5, 0.3, 0.18};
  for (int k = 0; k < 7; ++k) Partial(b, start, freq * ratio[k], amp * level[k], 0.002, decay * length[k]);
}

/// Scales to the wanted peak; unlooped sounds also ease out over their last 25 ms.
void Finish(Buffer& b, double peakDb) {
  if (!b.loop) {
    size_t n = std::min(b.s.size(), static_cast<size_t>(0.025 * kRate));
    for (size_t i = 0; i < n; ++i) b.s[b.s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / n);
  }
  double peak = 0;
  for (double v : b.s) peak = std::max(peak, std::abs(v));
  double g = FromDb(peakDb) / peak;
  for (double& v : b.s) v *= g;
}

// ---------------------------------------------------------------- the music

/// A sine whose whole number of cycles fits the loop exactly, so it joins itself at the seam.
double LoopFreq(double f, double loopSeconds) { return std::round(f * loopSeconds) / loopSeconds; }

/// Gain of chord c (of n, each `span` seconds) at time t: 1 inside it, raised-cosine
/// crossfades of `fade` seconds across each boundary, wrapping around the loop.
double ChordGain(double t, int c, int n, double span, double fade) {
  double total = n * span;
  double rel = std::fmod(t - c * span + total, total);  // 0 at the chord's start
  double fromStart = rel < total / 2 ? rel : rel - total;
  double h = fade / 2;
  if (fromStart >= -h && fromStart < h) return 0.5 - 0.5 * std::cos(kPi * (fromStart + h) / fade);
  if (fromStart >= h && fromStart < span - h) return 1;
  if (fromStart >= span - h && fromStart < span + h) return 0.5 + 0.5 * std::cos(kPi * (fromStart - span + h) / fade);
  return 0;
}

struct Piece {
  std::vector<std::vector<int>> chords;  // MIDI notes
  std::vector<int> melody;               // notes the plucks choose from
  std::uint64_t seed;
};

Buffer Music(const Piece& p, double span) {
  int n = static_cast<int>(p.chords.size());
  double total = n * span;
  Buffer b(total, true);
  const double fade = 6;
  // Pads: three slowly beating voices per note, warm harmonics only.
  for (int c = 0; c < n; ++c)
    for (int note : p.chords[c]) {
      double f0 = Midi(note);
      double noteAmp = note < 48 ? 0.55 : 0.4;
      for (int voice = -1; voice <= 1; ++voice)
        for (int h = 1; h <= 3; ++h) {
          double f = LoopFreq(h * f0 + voice * 0.06 * h, total);
          double a = noteAmp * (h == 1 ? 1 : h == 2 ? 0.22 : 0.06) / 3;
          double w = 2 * kPi * f / kRate;
          double phase = (voice + 1) * 2.1 + h;
          for (size_t i = 0; i < b.s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double g = ChordGain(t, c, n, span, fade);
            if (g <= 0) continue;
            b.s[i] += a * g * std::sin(w * static_cast<double>(i) + phase);
          }
        }
    }
  // A slow swell, four breaths per loop.
  for (size_t i = 0; i < b.s.size(); ++i)
    b.s[i] *= 0.82 + 0.18 * std::sin(2 * kPi * 4 * static_cast<double>(i) / static_cast<double>(b.s.size()));
  // Sparse plucks over the pads; tails that run past the end ring on at the start.
  Pcg rng;
  rng.s += p.seed;
  for (double t = 1.0; t < total; t += 1.0) {
    if (rng.Unit() > 0.42) continue;
    int note = p.melody[rng.Next() % p.melody.size()];
    double when = t + (rng.Unit() - 0.5) * 0.3;
    Pluck(b, when, Midi(note), 0.16 + 0.06 * rng.Unit(), 1.6, 0.6);
    if (rng.Unit() < 0.25) Pluck(b, when + 0.5, Midi(note + 7 <= p.melody.back() ? note + 7 : note - 5), 0.11, 1.4, 0.5);
  }
  return b;
}

// ---------------------------------------------------------------- files

bool WriteOgg(const std::string& path, const Buffer& b, float quality) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) return false;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "kaveli_soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 20261224);
  ogg_packet h0, h1, h2;
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) {
    std::fwrite(og.header, 1, og.header_len, f);
    std::fwrite(og.body, 1, og.body_len, f);
  }
  const size_t block = 1024;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min(block, b.s.size() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) buf[0][i] = static_cast<float>(b.s[pos + i]);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          std::fwrite(og.header, 1, og.header_len, f);
          std::fwrite(og.body, 1, og.body_len, f);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0;
}

bool Decode(const std::string& path, std::vector<float>& out) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  out.clear();
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    out.insert(out.end(), pcm[0], pcm[0] + n);
  }
  ov_clear(&vf);
  return true;
}

struct Sound {
  std::string name;
  Buffer buffer;
  /// Highest decoded peak allowed.
  double limitDb;
};

/// Decodes the written file and checks what the game relies on; prints one line.
bool Check(const std::string& path, const Sound& s) {
  std::vector<float> d;
  if (!Decode(path, d) || d.size() != s.buffer.s.size()) {
    std::fprintf(stderr, "%s: decodes to %zu samples, wrote %zu\n", path.c_str(), d.size(), s.buffer.s.size());
    return false;
  }
  double peak = 0, sum = 0, step = 0;
  for (size_t i = 0; i < d.size(); ++i) {
    peak = std::max(peak, static_cast<double>(std::abs(d[i])));
    sum += static_cast<double>(d[i]) * d[i];
    if (i > 0) step = std::max(step, static_cast<double>(std::abs(d[i] - d[i - 1])));
  }
  double rms = std::sqrt(sum / static_cast<double>(d.size()));
  // Unlooped: silent at both ends (as made; the codec's own noise stays far
  // below a click). Looped: the seam's jump is no bigger than steps inside.
  double seam = std::abs(d.back() - d.front());
  double edge = std::max(std::abs(d.front()), std::abs(d.back()));
  double made = std::max(std::abs(s.buffer.s.front()), std::abs(s.buffer.s.back()));
  bool ok = Db(peak) < s.limitDb && Db(peak) < -1;
  ok = ok && (s.buffer.loop ? seam <= step : made < FromDb(-90) && edge < FromDb(-36));
  std::printf("%-22s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  %s %.5f  %s\n", s.name.c_str(), s.buffer.Seconds(),
              Db(peak), Db(rms), s.buffer.loop ? "seam jump" : "edge", s.buffer.loop ? seam : edge,
              ok ? "ok" : "FAILS");
  return ok;
}

std::vector<Sound> AllSounds() {
  std::vector<Sound> out;
  const double fx = -7.5;  // effects' peak
  // Attach: three plucks a third apart, so that wraps in a row climb C, E, G.
  const double attach[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) {
    Buffer b(0.55);
    Pluck(b, 0.0, Midi(attach[i]), 1, 0.32, 0.8);
    Wood(b, 0.0, Midi(attach[i] + 12), 0.12, 0.02);  // the soft knock of the rope on the peg
    Finish(b, fx);
    out.push_back({"attach_" + std::to_string(i + 1), b, -6});
  }
  // Win: rising four-note chimes, bell-struck, in two voicings.
  const std::vector<std::vector<double>> wins = {{72, 76, 79, 84}, {67, 71, 74, 79}};
  for (size_t w = 0; w < wins.size(); ++w) {
    Buffer b(2.2);
    for (size_t k = 0; k < wins[w].size(); ++k) {
      double t = 0.11 * static_cast<double>(k);
      double amp = k + 1 == wins[w].size() ? 0.9 : 0.7;
      Bell(b, t, Midi(wins[w][k]), amp, 0.9);
      Pluck(b, t, Midi(wins[w][k] - 12), 0.35, 0.6, 0.5);
    }
    Finish(b, fx + 0.5);
    out.push_back({"win_" + std::to_string(w + 1), b, -6});
  }
  // Restart: two soft wooden knocks falling a fourth.
  const double resets[][2] = {{67, 62}, {69, 64}};
  for (int r = 0; r < 2; ++r) {
    Buffer b(0.32);
    Wood(b, 0.0, Midi(resets[r][0]), 1, 0.05);
    Wood(b, 0.085, Midi(resets[r][1]), 0.8, 0.06);
    Finish(b, fx - 3);
    out.push_back({"reset_" + std::to_string(r + 1), b, -6});
  }
  // Hint: one small bell, high and clear.
  {
    Buffer b(1.6);
    Bell(b, 0.0, Midi(81), 1, 0.7);
    Finish(b, fx - 1);
    out.push_back({"hint_1", b, -6});
  }
  // Menu: a single soft knock, open a touch higher than close.
  const double menus[] = {74, 71};
  for (int m = 0; m < 2; ++m) {
    Buffer b(0.18);
    Wood(b, 0.0, Midi(menus[m]), 1, 0.04);
    Finish(b, fx - 4);
    out.push_back({"menu_" + std::to_string(m + 1), b, -6});
  }
  // Music: two 64 s loops of slow chords with sparse plucks.
  const Piece pieces[] = {
      {{{48, 55, 64, 71}, {45, 52, 60, 67}, {41, 48, 57, 64}, {43, 50, 59, 62}}, {72, 74, 76, 79, 81, 84}, 1},
      {{{45, 52, 59, 60, 64}, {41, 48, 57, 64}, {48, 55, 59, 64}, {40, 47, 55, 62}}, {69, 72, 74, 76, 79, 81}, 2},
  };
  for (int m = 0; m < 2; ++m) {
    Buffer b = Music(pieces[m], 16);
    // Played at the music source's volume of 0.324 (-9.8 dB), its loudness sits
    // about 11 dB under that of the effects while they sound.
    Finish(b, -5);
    out.push_back({"music_" + std::to_string(m + 1), b, -4});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kaveli_soundgen OUT_DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  bool ok = true;
  for (const Sound& s : AllSounds()) {
    std::string path = dir + "/" + s.name + ".ogg";
    float quality = s.buffer.loop ? 0.1f : 0.4f;
    if (!WriteOgg(path, s.buffer, quality)) {
      std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
      return 1;
    }
    ok = Check(path, s) && ok;
  }
  return ok ? 0 : 1;
}
