/*
 * Renders levels to separate PNG files and then composes those pictures, with their numbers, into
 * one large image. Each level runs in a LevelSession until it has settled, and its screenshot goes
 * to a temporary folder. A second offscreen renderer, sized by SheetLayoutFor, loads the pictures
 * back and places them with CellX and CellY. The sheet is saved only after every board and number
 * has been drawn, so an earlier failure returns before anything is written to pngPath.
 */
#include "app/ContactSheet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/LevelSession.h"
#include "app/Paths.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"
#include "flow/LevelBuilder.h"

namespace {

namespace fs = std::filesystem;

// Frames before a board is drawn: the pegs have faded in and the rope end has
// dropped to its rest, as a player first sees the level.
constexpr int kSettleFrames = 90;
const engine::Color kFrame{0.19f, 0.21f, 0.32f, 1};
const engine::Color kNumber{0.86f, 0.89f, 0.96f, 1};
constexpr int kNumberPoints = 22;

/// A folder of our own for the boards, gone again when the sheet is written.
struct TempFolder {
  // Empty when the folder could not be made; WriteContactSheet tests this before drawing.
  std::string path;
  TempFolder() {
    std::error_code ec;
    std::string base = (fs::temp_directory_path(ec) / "levelcheck-sheet-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(base.begin(), base.end());
    name.push_back('\0');
    // If the system's temporary folder is unknown, base is only a relative name; testing ec keeps
    // the folder from being made in the working directory.
    if (!ec && mkdtemp(name.data())) path = name.data();
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // runs on every return from WriteContactSheet.
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

int SheetLayout::CellX(size_t i) const {
  // Wraps at kColumns, not at the columns in use. Level 12 falls in column 2, so its x is 40 + 2 *
  // (180 + 24) = 448.
  int column = static_cast<int>(i % static_cast<size_t>(kColumns));
  return kMargin + column * (kCellWidth + kGap);
}

int SheetLayout::CellY(size_t i) const {
  // The label band comes above each board, so it is added once more after the full rows. Level 12
  // is in row 1: 40 + 384 + 40 = 464.
  int row = static_cast<int>(i / static_cast<size_t>(kColumns));
  return kMargin + row * (kLabel + kCellHeight + kGap) + kLabel;
}

SheetLayout SheetLayoutFor(size_t count) {
  SheetLayout l;
  if (count == 0) return l;
  l.columns = static_cast<int>(std::min(count, static_cast<size_t>(SheetLayout::kColumns)));
  // Rounds up so a part-filled row counts. Twelve levels give 10 columns and 2 rows, a sheet of
  // 2096 by 824 pixels; the second row's boards end at 464 + 320 = 784, leaving the margin of 40.
  l.rows = static_cast<int>((count + SheetLayout::kColumns - 1) / SheetLayout::kColumns);
  l.width = 2 * SheetLayout::kMargin + l.columns * SheetLayout::kCellWidth + (l.columns - 1) * SheetLayout::kGap;
  l.height = 2 * SheetLayout::kMargin + l.rows * (SheetLayout::kLabel + SheetLayout::kCellHeight) +
             (l.rows - 1) * SheetLayout::kGap;
  return l;
}

bool WriteContactSheet(const std::vector<SheetLevel>& levels, const std::string& pngPath, std::string& error) {
  if (levels.empty()) {
    error = pngPath + ": no levels to draw";
    return false;
  }
  TempFolder temp;
  if (temp.path.empty()) {
    error = pngPath + ": no temporary folder for the boards";
    return false;
  }
  // Each board through the game's own level scene, one engine at a time.
  std::vector<std::string> boards;
  for (size_t i = 0; i < levels.size(); ++i) {
    LevelSessionOptions o;
    o.backend = engine::EngineConfig::Backend::Offscreen;
    o.width = SheetLayout::kCellWidth;
    o.height = SheetLayout::kCellHeight;
    std::string board = temp.path + "/board_" + std::to_string(i) + ".png";
    bool drawn = false;
    {
      LevelSession s(levels[i].level, o);
      s.RunFrames(kSettleFrames);
      // Must happen inside this block, while the session still exists.
      drawn = s.Screenshot(board);
    }
    if (!drawn) {
      error = pngPath + ": level " + std::to_string(levels[i].number) + " could not be drawn offscreen";
      return false;
    }
    boards.push_back(board);
  }
  engine::Log::Clear();

  const SheetLayout layout = SheetLayoutFor(levels.size());
  std::unique_ptr<engine::RenderBackend> sheet = engine::CreateOffscreenBackend(layout.width, layout.height);
  if (!sheet) {
    error = pngPath + ": the offscreen renderer cannot be started";
    return false;
  }
  engine::ShapeDesc rounded;
  rounded.kind = engine::ShapeKind::RoundedRectangle;
  rounded.cornerRadius = 0.04f;
  // Eight pixels more than the board each way, matching the quad drawn below, so the rim shows 4
  // pixels on each side.
  rounded.pixels = SheetLayout::kCellWidth + 8;
  rounded.heightPixels = SheetLayout::kCellHeight + 8;
  engine::TextureId frame = sheet->MakeShape(rounded);
  const std::string font = AssetsDir() + "/fonts/DejaVuSans-Bold.ttf";

  sheet->BeginFrame(LevelBackgroundColour());
  std::vector<engine::TextureId> numbers;
  for (size_t i = 0; i < levels.size(); ++i) {
    const float w = SheetLayout::kCellWidth, h = SheetLayout::kCellHeight;
    // DrawQuad is given centres, while the layout gives top-left corners.
    engine::Vec2 center{static_cast<float>(layout.CellX(i)) + w / 2, static_cast<float>(layout.CellY(i)) + h / 2};
    // A thin lighter rim, since the board's own background is the sheet's.
    sheet->DrawQuad(frame, center, {w + 8, h + 8}, 0, kFrame);
    engine::TextureId board = sheet->LoadImage(boards[i]);
    if (board == engine::kNoTexture) {
      error = pngPath + ": level " + std::to_string(levels[i].number) + " could not be read back";
      return false;
    }
    sheet->DrawQuad(board, center, {w, h}, 0, {1, 1, 1, 1});
    engine::TextureId number = sheet->MakeText(font, kNumberPoints, std::to_string(levels[i].number), kNumber);
    if (number == engine::kNoTexture) {
      error = pngPath + ": the font " + font + " cannot be read";
      return false;
    }
    numbers.push_back(number);
    engine::Vec2 size = sheet->TextureSize(number);
    // Centred in the label band: in the first row the board starts at 80, so the number sits at
    // 60, midway between 40 and 80.
    sheet->DrawQuad(number, {center.x, static_cast<float>(layout.CellY(i)) - SheetLayout::kLabel / 2.f}, size, 0,
                    {1, 1, 1, 1});
  }
  sheet->EndFrame();
  bool saved = sheet->SavePNG(pngPath);
  // The number textures are kept until the frame has been ended and saved.
  for (engine::TextureId t : numbers) sheet->ReleaseTexture(t);
  if (!saved) {
    error = pngPath + ": the sheet cannot be written";
    return false;
  }
  return true;
}
