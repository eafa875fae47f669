/*
 * Packs an editor board into bits and then base64url text, and unpacks such text again.
 * EncodeShareCode and DecodeShareCode have to agree on field order and bit widths, since nothing
 * in the bytes labels a field. Decoding checks the envelope first (alphabet, mark, version,
 * length, checksum) and only then reads the board, testing each value against the editor's limits.
 * LevelFromShareCode adds the level file's checks on top.
 */
#include "levels/ShareCode.h"

#include <cstdint>
#include <vector>

#include "levels/LevelFile.h"

using namespace EditorLimits;

namespace {

constexpr unsigned char kMark = 0x6B;
constexpr size_t kHeaderBytes = 4;
constexpr size_t kChecksumBytes = 4;
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The usual reflected CRC-32, worked out bit by bit without a table. The term 0u - (crc & 1u) is
// all ones when the low bit is set and zero otherwise, so the polynomial is mixed in without a
// branch.
uint32_t Crc32(const unsigned char* data, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Appends values lowest bit first, letting them straddle bytes. Put(5, 3) followed by Put(1, 1)
// leaves the byte 13 (binary 1101). used_ counts the bits taken in the last byte, and 0 means the
// next bit opens a new one.
class BitWriter {
 public:
  // Bits of value above the given width are dropped without a sign, so callers must pass values
  // that fit.
  void Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (used_ == 0) bytes_.push_back(0);
      if ((value >> i) & 1u) bytes_.back() = static_cast<unsigned char>(bytes_.back() | (1u << used_));
      used_ = (used_ + 1) % 8;
    }
  }
  // Masking keeps the low bits of the two's complement form: -3 in 7 bits is stored as 125.
  void PutSigned(int value, int bits) { Put(static_cast<uint32_t>(value) & ((1u << bits) - 1), bits); }
  std::vector<unsigned char>& Bytes() { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
  int used_ = 0;
};

// Mirror of BitWriter. It only points at the bytes, so the buffer must outlive it.
class BitReader {
 public:
  BitReader(const unsigned char* data, size_t n) : data_(data), bits_(n * 8) {}
  /// False once a read runs past the end; later reads give 0.
  bool Get(int bits, uint32_t& out) {
    out = 0;
    if (pos_ + static_cast<size_t>(bits) > bits_) {
      // Jumping to the end makes later reads fail too, so a short code cannot resume at a
      // misaligned field.
      pos_ = bits_;
      ok_ = false;
      return false;
    }
    for (int i = 0; i < bits; ++i, ++pos_)
      if ((data_[pos_ / 8] >> (pos_ % 8)) & 1u) out |= 1u << i;
    return true;
  }
  bool GetSigned(int bits, int& out) {
    uint32_t v;
    if (!Get(bits, v)) return false;
    // A set top bit means negative: 125 in 7 bits becomes 125 - 128 = -3.
    out = (v & (1u << (bits - 1))) ? static_cast<int>(v) - (1 << bits) : static_cast<int>(v);
    return true;
  }
  /// Only zero bits are left.
  bool RestIsZero() {
    uint32_t v;
    while (pos_ < bits_)
      if (!Get(1, v) || v) return false;
    return true;
  }

 private:
  const unsigned char* data_;
  size_t bits_;
  size_t pos_ = 0;
  bool ok_ = true;
};

std::string Base64Url(const std::vector<unsigned char>& b) {
  std::string s;
  s.reserve((b.size() * 4 + 2) / 3);
  // Three bytes become four characters; a last group of one or two bytes becomes two or three,
  // unpadded. Its spare low bits are zero, which is what FromBase64Url relies on to spot a changed
  // last character.
  for (size_t i = 0; i < b.size(); i += 3) {
    uint32_t v = static_cast<uint32_t>(b[i]) << 16;
    if (i + 1 < b.size()) v |= static_cast<uint32_t>(b[i + 1]) << 8;
    if (i + 2 < b.size()) v |= b[i + 2];
    s += kAlphabet[(v >> 18) & 63];
    s += kAlphabet[(v >> 12) & 63];
    if (i + 1 < b.size()) s += kAlphabet[(v >> 6) & 63];
    if (i + 2 < b.size()) s += kAlphabet[v & 63];
  }
  return s;
}

// The inverse of kAlphabet, so the two must change together.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

enum class Text { Ok, Foreign, StrayBits };

/// The bytes of base64url text. A last character that holds no whole byte (a
/// code cut short) is dropped; set bits after the last byte mean a changed character.
Text FromBase64Url(const std::string& s, std::vector<unsigned char>& out) {
  out.clear();
  // A lone character after full groups of four carries just 6 bits. The loop below still visits
  // it, so a foreign character there is noticed.
  size_t n = s.size() % 4 == 1 ? s.size() - 1 : s.size();
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    int v = Sextet(s[i]);
    if (v < 0) return Text::Foreign;
    if (i >= n) break;
    // At most 12 bits are ever pending, so keeping 16 loses none that are still needed.
    acc = ((acc << 6) | static_cast<uint32_t>(v)) & 0xFFFFu;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>((acc >> bits) & 0xFF));
    }
  }
  return (acc & ((1u << bits) - 1)) != 0 ? Text::StrayBits : Text::Ok;
}

std::string Trim(const std::string& s) {
  const char* space = " \t\r\n";
  size_t b = s.find_first_not_of(space), e = s.find_last_not_of(space);
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Returns false so that callers can set the message and leave in one statement.
bool Damaged(std::string& error, const std::string& why) {
  error = "this code is damaged: " + why;
  return false;
}

}  // namespace

// Values are expected to be within the editor's limits, because Put cuts off what does not fit.
// Sibling pairs must be sorted, lower index first and without repeats, or DecodeShareCode refuses
// the result.
std::string EncodeShareCode(const EditorLevel& level) {
  BitWriter w;
  w.Put(kMark, 8);
  w.Put(kShareCodeVersion, 8);
  w.Put(0, 16);  // the length, filled in below
  std::string name = CleanLevelName(level.name);
  w.Put(static_cast<uint32_t>(name.size()), 6);
  for (unsigned char c : name) w.Put(c, 8);
  w.Put(static_cast<uint32_t>(level.halfHeight), 8);
  // Shifted by one so that -1, no first peg, is stored as 0.
  w.Put(static_cast<uint32_t>(level.first + 1), 9);
  w.Put(static_cast<uint32_t>(level.pegs.size()), 9);
  for (const EditorPeg& p : level.pegs) {
    w.PutSigned(p.x, 7);
    w.PutSigned(p.y, 7);
    w.Put(static_cast<uint32_t>(p.radius - kMinRadius), 5);
    w.Put(p.solid ? 1 : 0, 1);
  }
  w.Put(static_cast<uint32_t>(level.walls.size()), 8);
  for (const EditorWall& x : level.walls) {
    w.PutSigned(x.x1, 7);
    w.PutSigned(x.y1, 7);
    w.PutSigned(x.x2, 7);
    w.PutSigned(x.y2, 7);
    w.Put(static_cast<uint32_t>(x.thickness), 2);
  }
  w.Put(static_cast<uint32_t>(level.siblings.size()), 8);
  for (auto [a, b] : level.siblings) {
    w.Put(static_cast<uint32_t>(a), 8);
    w.Put(static_cast<uint32_t>(b), 8);
  }
  std::vector<unsigned char>& bytes = w.Bytes();
  // The length has to be filled in before the checksum is taken, since the checksum covers the
  // header. A total of 1422 (0x058E) is stored as 0x8E, 0x05.
  size_t total = bytes.size() + kChecksumBytes;
  bytes[2] = static_cast<unsigned char>(total & 0xFF);
  bytes[3] = static_cast<unsigned char>((total >> 8) & 0xFF);
  uint32_t crc = Crc32(bytes.data(), bytes.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>((crc >> (8 * i)) & 0xFF));
  return Base64Url(bytes);
}

bool DecodeShareCode(const std::string& raw, EditorLevel& out, std::string& error) {
  if (raw.size() > kMaxShareCodeChars) {
    error = "this is too long to be a level code";
    return false;
  }
  std::string code = Trim(raw);
  if (code.empty()) {
    error = "there is no level code to open";
    return false;
  }
  std::vector<unsigned char> bytes;
  Text text = FromBase64Url(code, bytes);
  if (text == Text::Foreign || bytes.size() < 2 || bytes[0] != kMark) {
    error = "this is not a level code";
    return false;
  }
  // Tested before length and checksum, so a code of another version gets the version message
  // whatever the rest of its layout.
  if (bytes[1] != kShareCodeVersion) {
    error = "this level code is version " + std::to_string(bytes[1]) + "; this game reads version " +
            std::to_string(kShareCodeVersion) + " (a newer game made it?)";
    return false;
  }
  if (bytes.size() < kHeaderBytes + kChecksumBytes) {
    error = "this level code is cut short";
    return false;
  }
  size_t declared = bytes[2] | (static_cast<size_t>(bytes[3]) << 8);
  // Length comes before the stray bits and the checksum: a code cut short usually fails those too,
  // and the player should hear that part is missing, not that the code is damaged.
  if (bytes.size() < declared) {
    error = "this level code is cut short: it has " + std::to_string(bytes.size()) + " of its " +
            std::to_string(declared) + " bytes";
    return false;
  }
  if (bytes.size() > declared) return Damaged(error, "it is longer than it says");
  if (text == Text::StrayBits) return Damaged(error, "its last character is not one a game writes");
  size_t body = bytes.size() - kChecksumBytes;
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(bytes[body + i]) << (8 * i);
  if (Crc32(bytes.data(), body) != stored) return Damaged(error, "its checksum does not match");

  // The reader sees only the board, without header and checksum, so an overlong count cannot pull
  // checksum bytes in as data.
  BitReader r(bytes.data() + kHeaderBytes, body - kHeaderBytes);
  EditorLevel e;
  uint32_t v = 0;
  // Six bits can hold up to 63, so the limit needs its own test; the counts below are tested for
  // the same reason.
  if (!r.Get(6, v) || v > kMaxNameBytes) return Damaged(error, "its name is too long");
  e.name.clear();
  for (uint32_t i = 0; i < v; ++i) {
    uint32_t c;
    if (!r.Get(8, c)) return Damaged(error, "it ends inside its name");
    e.name += static_cast<char>(c);
  }
  e.name = CleanLevelName(e.name);
  if (!r.Get(8, v) || v < kMinHalfHeight || v > kMaxHalfHeight) return Damaged(error, "its view size is out of range");
  e.halfHeight = static_cast<int>(v);
  uint32_t first = 0, pegs = 0;
  if (!r.Get(9, first) || !r.Get(9, pegs) || pegs > kMaxPegs) return Damaged(error, "it has too many pegs");
  // first is still one-based here: 0 means none, and a value equal to pegs names the last peg.
  if (first > pegs) return Damaged(error, "its first peg is not one of its pegs");
  e.first = static_cast<int>(first) - 1;
  for (uint32_t i = 0; i < pegs; ++i) {
    EditorPeg p;
    uint32_t radius = 0, solid = 0;
    if (!r.GetSigned(7, p.x) || !r.GetSigned(7, p.y) || !r.Get(5, radius) || !r.Get(1, solid))
      return Damaged(error, "it ends inside its pegs");
    // Seven signed bits run from -64 to 63, one further on the negative side, hence the test on
    // the lower bound.
    if (p.x < -kMaxCoord || p.y < -kMaxCoord) return Damaged(error, "a peg lies off the board");
    p.radius = static_cast<int>(radius) + kMinRadius;
    if (p.radius > kMaxRadius) return Damaged(error, "a peg's size is out of range");
    p.solid = solid != 0;
    e.pegs.push_back(p);
  }
  uint32_t walls = 0;
  if (!r.Get(8, walls) || walls > EditorLimits::kMaxWalls) return Damaged(error, "it has too many walls");
  for (uint32_t i = 0; i < walls; ++i) {
    EditorWall w;
    uint32_t thick = 0;
    if (!r.GetSigned(7, w.x1) || !r.GetSigned(7, w.y1) || !r.GetSigned(7, w.x2) || !r.GetSigned(7, w.y2) ||
        !r.Get(2, thick))
      return Damaged(error, "it ends inside its walls");
    if (w.x1 < -kMaxCoord || w.y1 < -kMaxCoord || w.x2 < -kMaxCoord || w.y2 < -kMaxCoord)
      return Damaged(error, "a wall lies off the board");
    if (w.x1 == w.x2 && w.y1 == w.y2) return Damaged(error, "a wall has no length");
    w.thickness = static_cast<int>(thick);
    e.walls.push_back(w);
  }
  uint32_t pairs = 0;
  if (!r.Get(8, pairs) || pairs > kMaxSiblingPairs) return Damaged(error, "it has too many sibling pairs");
  for (uint32_t i = 0; i < pairs; ++i) {
    uint32_t a = 0, b = 0;
    if (!r.Get(8, a) || !r.Get(8, b)) return Damaged(error, "it ends inside its sibling pairs");
    // After (1, 4), the pairs (1, 5) and (2, 3) are accepted, while (0, 7) or a second (1, 4) is
    // refused. With a below b, testing b against pegs covers both indices.
    std::pair<int, int> pr{static_cast<int>(a), static_cast<int>(b)};
    // Pairs come sorted, lower index first, each once: anything else was not written by a game.
    if (a >= b || b >= pegs || (!e.siblings.empty() && !(e.siblings.back() < pr)))
      return Damaged(error, "a sibling pair names no pegs of the board");
    e.siblings.push_back(pr);
  }
  if (!r.RestIsZero()) return Damaged(error, "it has bytes after its board");
  // The one place out is written, after the last check has passed.
  out = std::move(e);
  return true;
}

// The board goes from editor form to LevelData, to JSON text and back through the parser. A
// failure may therefore carry either a decoder message or a loader message that starts with "level
// code".
bool LevelFromShareCode(const std::string& code, LevelData& out, std::string& error) {
  EditorLevel e;
  if (!DecodeShareCode(code, e, error)) return false;
  // The level file's own checks, so a code never plays what a file could not.
  return ParseLevelText(LevelToJson(e.ToLevelData()), "level code", out, error);
}
