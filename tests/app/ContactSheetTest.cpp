// The contact sheet: every level drawn small and numbered in a grid of ten a
// row, through the offscreen renderer. Sizes and coarse content only: the
// boards themselves are the game's to draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/ContactSheet.h"
#include "engine/RenderBackend.h"
#include "LevelFixture.h"
#include "TempPath.h"

namespace {

SheetLevel Tiny(int number, float y) {
  SheetLevel s;
  s.number = number;
  s.level.name = "Tiny " + std::to_string(number);
  s.level.circles = {fixture::Peg("A", 0, y, 0.8f, true), fixture::Peg("B", 0, -y, 0.8f)};
  return s;
}

TEST(ContactSheet, TheGridHoldsTenARowOfPortraitCells) {
  const struct { size_t count; int columns, rows, width, height; } cases[] = {
      {1, 1, 1, 260, 440},
      {2, 2, 1, 464, 440},
      {10, 10, 1, 2096, 440},
      {11, 10, 2, 2096, 824},
      {60, 10, 6, 2096, 2360},
  };
  for (const auto& c : cases) {
    SheetLayout l = SheetLayoutFor(c.count);
    EXPECT_EQ(l.columns, c.columns) << c.count;
    EXPECT_EQ(l.rows, c.rows) << c.count;
    EXPECT_EQ(l.width, c.width) << c.count;
    EXPECT_EQ(l.height, c.height) << c.count;
  }
  // The eleventh level starts the second row, under the first.
  SheetLayout l = SheetLayoutFor(11);
  EXPECT_EQ(l.CellX(10), l.CellX(0));
  EXPECT_GT(l.CellY(10), l.CellY(0) + SheetLayout::kCellHeight);
  EXPECT_EQ(SheetLayout::kCellWidth * 16, SheetLayout::kCellHeight * 9);
}

TEST(ContactSheet, TwoLevelsAreWrittenAtTheGridsSizeWithABoardInEachCell) {
  std::string path = UniqueTempPath("sheet.png");
  std::string error;
  ASSERT_TRUE(WriteContactSheet({Tiny(1, 2), Tiny(7, 3)}, path, error)) << error;
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(engine::ReadPNG(path, w, h, rgba));
  SheetLayout l = SheetLayoutFor(2);
  EXPECT_EQ(w, l.width);
  EXPECT_EQ(h, l.height);
  // Each cell shows its pegs: some of its pixels are far brighter than the background.
  for (size_t cell = 0; cell < 2; ++cell) {
    bool bright = false;
    for (int y = l.CellY(cell); y < l.CellY(cell) + SheetLayout::kCellHeight && !bright; ++y)
      for (int x = l.CellX(cell); x < l.CellX(cell) + SheetLayout::kCellWidth && !bright; ++x)
        bright = rgba[(static_cast<size_t>(y) * w + x) * 4] > 180;
    EXPECT_TRUE(bright) << "cell " << cell << " is empty";
  }
}

TEST(ContactSheet, NothingToDrawOrNowhereToWriteFailsNamingTheFile) {
  std::string error;
  EXPECT_FALSE(WriteContactSheet({}, "out.png", error));
  EXPECT_EQ(error, "out.png: no levels to draw");
  EXPECT_FALSE(WriteContactSheet({Tiny(1, 2)}, "/no/such/folder/out.png", error));
  EXPECT_EQ(error, "/no/such/folder/out.png: the sheet cannot be written");
}

}  // namespace
