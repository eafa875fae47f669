// Makes every sound of the game from scratch and writes them as Ogg Vorbis:
// plucked tones for the attach click, a rising chime for a win, soft wooden
// clicks for the menu and restart, a bell for the hint and two calm pieces
// for the music, each played once through. Each file is decoded again and
// checked: effects peak below -6 dBFS, nothing reaches -1 dBFS, every sound
// starts and ends in silence, and the music is as loud as wanted with most of
// its energy above 300 Hz, where phone and laptop speakers still play.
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

/// Gain of chord c (each `span` seconds from t = 0) at time t: 1 inside it and
/// raised-cosine crossfades of `fade` seconds across the boundaries between
/// chords. The first chord is there from the start and the last to the end.
double ChordGain(double t, int c, int n, double span, double fade) {
  double begin = c * span, end = begin + span, h = fade / 2;
  auto rise = [&](double x) { return x <= -h ? 0.0 : x >= h ? 1.0 : 0.5 - 0.5 * std::cos(kPi * (x + h) / fade); };
  double in = c == 0 ? 1 : rise(t - begin);
  double out = c == n - 1 ? 1 : 1 - rise(t - end);
  return in * out;
}

struct Piece {
  std::vector<std::vector<int>> chords;  // MIDI notes, the lowest the bass
  std::vector<int> melody;               // notes the plucks choose from
  std::uint64_t seed;
};

/// A 2nd-order Butterworth high-pass (bilinear transform), for the measure of
/// how much of the music carries on small speakers.
std::vector<double> HighPass(const std::vector<double>& x, double cutoff) {
  double k = std::tan(kPi * cutoff / kRate), q = std::sqrt(0.5);
  double norm = 1 / (1 + k / q + k * k);
  double b0 = norm, b1 = -2 * norm, b2 = norm, a1 = 2 * (k * k - 1) * norm, a2 = (1 - k / q + k * k) * norm;
  std::vector<double> y(x.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    double v = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x[i], y2 = y1, y1 = v, y[i] = v;
  }
  return y;
}

/// Share of the energy above hz.
double EnergyAbove(const std::vector<double>& x, double hz) {
  std::vector<double> high = HighPass(x, hz);
  double all = 0, above = 0;
  for (size_t i = 0; i < x.size(); ++i) all += x[i] * x[i], above += high[i] * high[i];
  return all > 0 ? above / all : 0;
}

/// Brings every peak down to `ceiling` with a gain that never jumps: the
/// needed gain's minimum over a window, then averaged over the same window
/// (so it is never above what any sample in reach needs).
void LimitPeaks(std::vector<double>& s, double ceiling) {
  const size_t w = static_cast<size_t>(0.012 * kRate);
  size_t n = s.size();
  std::vector<double> need(n), low(n);
  for (size_t i = 0; i < n; ++i) need[i] = std::abs(s[i]) > ceiling ? ceiling / std::abs(s[i]) : 1;
  for (size_t i = 0; i < n; ++i) {
    size_t a = i < w / 2 ? 0 : i - w / 2, b = std::min(n, i + w / 2 + 1);
    low[i] = *std::min_element(need.begin() + static_cast<long>(a), need.begin() + static_cast<long>(b));
  }
  double sum = 0;
  size_t a = 0, b = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t wantA = i < w / 2 ? 0 : i - w / 2, wantB = std::min(n, i + w / 2 + 1);
    while (b < wantB) sum += low[b++];
    while (a < wantA) sum -= low[a++];
    s[i] *= std::min(1.0, sum / static_cast<double>(b - a));
  }
}

/// A calm piece that plays once: warm pads in the middle of the range, a soft
/// bass whose overtones small speakers can carry, and plucks in the octave
/// above middle C. Fades in over 2 s and out over the last 5 s into silence.
Buffer Music(const Piece& p, double span, int rounds) {
  int n = static_cast<int>(p.chords.size()) * rounds;
  double total = n * span;
  Buffer b(total);
  const double fade = 2.5;
  std::vector<double> t(b.s.size());
  for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<double>(i) / kRate;
  for (int c = 0; c < n; ++c) {
    const std::vector<int>& chord = p.chords[static_cast<size_t>(c) % p.chords.size()];
    for (size_t k = 0; k < chord.size(); ++k) {
      bool bass = k == 0;
      double f0 = Midi(chord[k]);
      // Bass: quiet fundamental, its overtones doing the carrying. Pads: three
      // slowly beating voices with a little brightness.
      const double bassHarm[] = {0.5, 0.6, 0.35, 0.15};
      const double padHarm[] = {1.0, 0.42, 0.2, 0.08};
      double noteAmp = bass ? 0.2 : 0.26;
      for (int voice = bass ? 0 : -1; voice <= (bass ? 0 : 1); ++voice)
        for (int h = 1; h <= 4; ++h) {
          double f = h * f0 + voice * 0.09 * h;
          double a = noteAmp * (bass ? bassHarm[h - 1] : padHarm[h - 1] / 3);
          double w = 2 * kPi * f / kRate;
          double phase = (voice + 1) * 2.1 + h + static_cast<double>(k);
          for (size_t i = 0; i < b.s.size(); ++i) {
            double g = ChordGain(t[i], c, n, span, fade);
            if (g <= 0) continue;
            b.s[i] += a * g * std::sin(w * static_cast<double>(i) + phase);
          }
        }
    }
  }
  // A slow swell, one breath per chord.
  for (size_t i = 0; i < b.s.size(); ++i) b.s[i] *= 0.85 + 0.15 * std::sin(2 * kPi * t[i] / span - kPi / 2);
  // Plucks on the half beats, from the chord's own notes an octave up or the melody.
  Pcg rng;
  rng.s += p.seed;
  for (double at = 1.0; at < total - 4; at += 0.5) {
    if (rng.Unit() > 0.5) continue;
    const std::vector<int>& chord = p.chords[static_cast<size_t>(at / span) % p.chords.size()];
    int note = rng.Unit() < 0.5 ? chord[1 + rng.Next() % (chord.size() - 1)] + 12 : p.melody[rng.Next() % p.melody.size()];
    double when = at + (rng.Unit() - 0.5) * 0.06;
    Pluck(b, when, Midi(note), 0.16 + 0.05 * rng.Unit(), 1.1, 0.9);
  }
  // In and out of silence.
  for (size_t i = 0; i < b.s.size(); ++i) {
    double in = std::min(1.0, t[i] / 2.0), out = std::min(1.0, (total - t[i]) / 5.0);
    b.s[i] *= (0.5 - 0.5 * std::cos(kPi * in)) * (0.5 - 0.5 * std::cos(kPi * out));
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
  /// Music only: the loudness wanted away from its fades (dBFS RMS), and the
  /// least share of its energy above 300 Hz.
  double steadyRmsDb = 0;
  double minAbove300 = 0;
};

/// RMS of the music away from its fade in and fade out.
double SteadyRms(const std::vector<double>& x) {
  size_t a = static_cast<size_t>(4.0 * kRate), b = x.size() - static_cast<size_t>(8.0 * kRate);
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += x[i] * x[i];
  return std::sqrt(sum / static_cast<double>(b - a));
}

/// Music: loud enough to carry under the effects (steady RMS at rmsDb), its
/// peaks held under ceilingDb without a jump in gain.
void FinishMusic(Buffer& b, double rmsDb, double ceilingDb) {
  double g = FromDb(rmsDb) / SteadyRms(b.s);
  for (double& v : b.s) v *= g;
  LimitPeaks(b.s, FromDb(ceilingDb));
  // The limiter takes a little of the loudness; give it back, keeping the ceiling.
  for (int pass = 0; pass < 4; ++pass) {
    double again = FromDb(rmsDb) / SteadyRms(b.s);
    if (again < FromDb(0.1)) break;
    for (double& v : b.s) v *= again;
    LimitPeaks(b.s, FromDb(ceilingDb));
  }
}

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
  std::string music;
  if (s.steadyRmsDb != 0) {
    std::vector<double> dd(d.begin(), d.end());
    double steady = Db(SteadyRms(dd)), above = EnergyAbove(dd, 300);
    ok = ok && std::abs(steady - s.steadyRmsDb) < 1 && above >= s.minAbove300;
    char line[96];
    std::snprintf(line, sizeof line, "  steady rms %5.1f dBFS  above 300 Hz %2.0f %%", steady, 100 * above);
    music = line;
  }
  std::printf("%-10s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  %s %.5f%s  %s\n", s.name.c_str(), s.buffer.Seconds(),
              Db(peak), Db(rms), s.buffer.loop ? "seam jump" : "edge", s.buffer.loop ? seam : edge, music.c_str(),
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
  // Music: two 64 s pieces of slow chords (bass note first) under plucks.
  const Piece pieces[] = {
      {{{36, 64, 67, 71, 74}, {45, 64, 67, 72, 76}, {41, 65, 69, 72, 76}, {43, 62, 67, 71, 74}},
       {72, 74, 76, 79, 81, 84},
       1},
      {{{45, 64, 67, 72, 76}, {41, 65, 69, 72, 77}, {48, 64, 67, 71, 76}, {40, 62, 67, 71, 74}},
       {69, 72, 74, 76, 79, 81},
       2},
  };
  for (int m = 0; m < 2; ++m) {
    Buffer b = Music(pieces[m], 8, 2);
    // Played at the music source's volume of 0.324 (-9.8 dB) it sits near
    // -21 dBFS RMS, about 12 dB under the effects' peaks. The ceiling leaves
    // the codec room to overshoot.
    FinishMusic(b, -11, -3.5);
    out.push_back({"music_" + std::to_string(m + 1), b, -2, -11, 0.6});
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
    float quality = s.steadyRmsDb != 0 ? 0.1f : 0.4f;  // the music is long; the effects short and bright
    if (!WriteOgg(path, s.buffer, quality)) {
      std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
      return 1;
    }
    ok = Check(path, s) && ok;
  }
  return ok ? 0 : 1;
}
