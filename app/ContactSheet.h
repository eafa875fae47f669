// A contact sheet of levels: each board drawn small as the game shows it at
// level start, numbered, in a grid, so a pack can be reviewed at a glance
// (levelcheck --sheet). Drawn through the engine's offscreen renderer.
#pragma once
#include <string>
#include <vector>

#include "levels/LevelData.h"

/// One level on the sheet and the number written over it.
struct SheetLevel {
  LevelData level;
  int number = 0;
};

/// Where things sit on a sheet of `count` levels, in pixels.
struct SheetLayout {
  static constexpr int kColumns = 10;
  /// Each board, portrait 9:16.
  static constexpr int kCellWidth = 180;
  static constexpr int kCellHeight = 320;
  /// Around the grid, between cells, and the band above each cell for its number.
  static constexpr int kMargin = 40;
  static constexpr int kGap = 24;
  static constexpr int kLabel = 40;

  int columns = 0, rows = 0;
  int width = 0, height = 0;
  /// Top-left corner of the board of level i (in sheet order).
  int CellX(size_t i) const;
  int CellY(size_t i) const;
};
SheetLayout SheetLayoutFor(size_t count);

/// Draws the levels and writes the sheet to pngPath. False with a message
/// naming the file when there is nothing to draw or it cannot be written.
bool WriteContactSheet(const std::vector<SheetLevel>& levels, const std::string& pngPath, std::string& error);
