// Share codes: exact round trips, the size of a full board, and a clear
// message for every kind of bad code.
#include <gtest/gtest.h>

#include <random>

#include "levels/LevelFile.h"
#include "levels/ShareCode.h"

using namespace EditorLimits;

namespace {

EditorLevel SmallBoard() {
  EditorBoard b;
  b.SetName("Tri & wall");
  b.AddPeg({0, 2});
  b.AddPeg({1.5f, -1}, 14);
  b.AddPeg({-1.5f, -1}, 6);
  b.SetFirst(1);
  b.ToggleSolid(2);
  b.ToggleSiblings(0, 2);
  b.AddWall({-1, 0.5f}, {1, 0.25f}, 3);
  b.SetViewSize(26);
  return b.Level();
}

/// The biggest board a code carries: every count at the editor's limit, a full-length name.
EditorLevel FullBoard() {
  EditorLevel e;
  e.name = std::string(kMaxNameBytes, 'x');
  e.halfHeight = kMaxHalfHeight;
  std::mt19937 rng(7);
  // A 16 x 16 block of pegs 1.75 apart, none wider than 1.6: a board the loader takes.
  for (int i = 0; i < kMaxPegs; ++i)
    e.pegs.push_back({-56 + 7 * (i % 16), 56 - 7 * (i / 16), kMinRadius + static_cast<int>(rng() % 13), (rng() & 1) != 0});
  for (int i = 0; i < EditorLimits::kMaxWalls; ++i)
    e.walls.push_back({-63 + i % 100, 63 - i % 90, 10 + i % 50, -20 - i % 40, i % 4});
  for (int i = 0; i < kMaxSiblingPairs; ++i) e.siblings.push_back({i, 255 - i});
  std::sort(e.siblings.begin(), e.siblings.end());
  e.first = kMaxPegs - 1;
  return e;
}

}  // namespace

TEST(ShareCode, RoundTripsExactlyThroughTheCodeAndThroughALevelFile) {
  for (const EditorLevel& board : {EditorLevel{}, SmallBoard(), FullBoard()}) {
    std::string code = EncodeShareCode(board);
    EditorLevel back;
    std::string error;
    ASSERT_TRUE(DecodeShareCode(code, back, error)) << error;
    EXPECT_EQ(back, board);
    EXPECT_EQ(EncodeShareCode(back), code);
    if (board.first < 0) continue;  // no level file without a first peg
    // The same file after decode and encode: code -> level file -> editor -> code.
    std::string file = LevelToJson(back.ToLevelData());
    LevelData read;
    ASSERT_TRUE(ParseLevelText(file, "x.json", read, error)) << error;
    EditorLevel again;
    ASSERT_TRUE(EditorLevelFromLevelData(read, again, error)) << error;
    EXPECT_EQ(LevelToJson(again.ToLevelData()), file);
    EXPECT_EQ(EncodeShareCode(again), code);
  }
}

TEST(ShareCode, AFullBoardStaysUnderTwoThousandCharactersOfUrlSafeText) {
  std::string code = EncodeShareCode(FullBoard());
  EXPECT_LT(code.size(), 2000u);
  EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  // Spaces and line breaks from a chat message around it do no harm.
  EditorLevel back;
  std::string error;
  EXPECT_TRUE(DecodeShareCode("  \n" + code + "\r\n", back, error)) << error;
}

TEST(ShareCode, BadCodesGetAMessageThatSaysWhatIsWrong) {
  std::string good = EncodeShareCode(SmallBoard());
  std::string flipped = good;
  flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
  // Version 5: the third character holds the version byte's low four bits.
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string newer = good;
  newer[2] = alphabet[(5 << 2) | (alphabet.find(good[2]) & 3)];
  struct Case {
    const char* what;
    std::string code;
    const char* message;
  } cases[] = {
      {"empty", "   ", "there is no level code"},
      {"damaged", flipped, "damaged"},
      {"truncated", good.substr(0, good.size() - 6), "cut short"},
      {"truncated to its first bytes", good.substr(0, 4), "cut short"},
      {"foreign text", "hello, world", "not a level code"},
      {"foreign base64", "eyJuYW1lIjoiTGV2ZWwgMSJ9", "not a level code"},
      {"wrong version", newer, "version 5"},
      {"padded out", good + "AAAA", "damaged"},
      {"too long", std::string(kMaxShareCodeChars + 1, 'A'), "too long"},
  };
  for (const Case& c : cases) {
    EditorLevel out = SmallBoard();
    std::string error;
    EXPECT_FALSE(DecodeShareCode(c.code, out, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(out, SmallBoard()) << c.what << ": the board is left as it was";
  }
}

TEST(ShareCode, EveryCutAndEveryFlippedCharacterIsRefusedNeverMisread) {
  std::string good = EncodeShareCode(SmallBoard());
  for (size_t n = 0; n < good.size(); ++n) {
    EditorLevel out;
    std::string error;
    EXPECT_FALSE(DecodeShareCode(good.substr(0, n), out, error)) << n;
    std::string bad = good;
    bad[n] = bad[n] == '-' ? '_' : '-';
    EXPECT_FALSE(DecodeShareCode(bad, out, error)) << n;
  }
}

TEST(ShareCode, ACodeOfABoardTheLoaderRefusesOpensWithTheLoadersMessage) {
  EditorBoard b;
  b.AddPeg({0, 0});
  b.AddPeg({0.5f, 0});  // overlaps the first: only siblings may
  LevelData level;
  std::string error;
  EXPECT_FALSE(LevelFromShareCode(EncodeShareCode(b.Level()), level, error));
  EXPECT_NE(error.find("overlaps"), std::string::npos) << error;
  b.ToggleSiblings(0, 1);
  EXPECT_TRUE(LevelFromShareCode(EncodeShareCode(b.Level()), level, error)) << error;
  EXPECT_EQ(level.circles.size(), 2u);
}
