/*
 * Keeps player levels as JSON files in one folder, with the file name doubling as the level's id.
 * Save, Load and Remove test a given id before a path is built from it, and Save also goes through
 * Writable, which makes the folder and refuses the shipped one. List passes over files whose names
 * fail the same test. No list is held in memory, so each call sees the folder as it is on disk.
 */
#include "levels/PlayerLevels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "levels/LevelFile.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxIdChars = 40;

bool ShippedForm(const std::string& id) {
  if (id.size() != 9 || id.compare(0, 6, "level_") != 0) return false;
  return std::all_of(id.begin() + 6, id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Asks the file system whether both paths lead to the same folder, so a relative path or a link is
// recognised where comparing text would miss it. A path that does not exist gives false.
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return !b.empty() && fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

}  // namespace

PlayerLevels::PlayerLevels(std::string dataDir, std::string shippedLevelsDir)
    : folder_(std::move(dataDir) + "/levels"), shipped_(std::move(shippedLevelsDir)) {}

std::string PlayerLevels::IdFromName(const std::string& name) {
  std::string id;
  bool gap = false;
  for (unsigned char c : name) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    if (keep) {
      // The underscore is added only when another kept character follows, so leading and trailing
      // runs leave none: "  My  Maze! " becomes "my_maze".
      if (gap && !id.empty()) id += '_';
      id += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      gap = false;
    } else {
      gap = true;
    }
    if (id.size() >= kMaxIdChars) break;
  }
  if (id.size() > kMaxIdChars) id.resize(kMaxIdChars);
  if (id.empty()) id = "level";
  if (ShippedForm(id)) id = "my_" + id;
  return id;
}

bool PlayerLevels::IsValidId(const std::string& id) {
  // The extra 8 characters leave room for the number Save may add: a 40-character base with
  // "_9999" is 45 long.
  if (id.empty() || id.size() > kMaxIdChars + 8 || ShippedForm(id)) return false;
  if (id.front() == '_' || id.back() == '_') return false;
  // With no dots or slashes allowed, an id joined into a path by PathOf cannot climb out of the
  // folder.
  return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

std::vector<PlayerLevel> PlayerLevels::List(std::vector<std::string>* problems) const {
  std::vector<PlayerLevel> out;
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) return out;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".json" || !it->is_regular_file(ec)) continue;
    std::string id = p.stem().string();
    if (!IsValidId(id)) continue;
    PlayerLevel entry;
    std::string error;
    if (!LoadLevelFile(p.string(), entry.level, error)) {
      if (problems) problems->push_back(error);
      continue;
    }
    entry.id = id;
    entry.path = p.string();
    out.push_back(std::move(entry));
  }
  // Directory order is unspecified, so it is fixed here. Ids compare as text: "maze_10" comes
  // before "maze_2".
  std::sort(out.begin(), out.end(), [](const PlayerLevel& a, const PlayerLevel& b) { return a.id < b.id; });
  return out;
}

bool PlayerLevels::Writable(std::string& error) const {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // Tests the outcome, not the return of create_directories, which is also false when the folder
  // already exists.
  if (!fs::is_directory(folder_, ec)) {
    error = folder_ + ": cannot be made";
    return false;
  }
  // Has to follow the creation, since SameFolder can only match folders that exist.
  if (SameFolder(folder_, shipped_)) {
    error = folder_ + ": is the game's own level folder; player levels are not saved there";
    return false;
  }
  return true;
}

bool PlayerLevels::Save(const LevelData& level, std::string& id, std::string& error) const {
  if (!id.empty() && !IsValidId(id)) {
    error = id + ": is not the name of a saved level";
    return false;
  }
  if (!Writable(error)) return false;
  if (id.empty()) {
    std::string base = IdFromName(level.name), candidate = base;
    std::error_code ec;
    // The first free name wins: "maze", then "maze_2", "maze_3" and so on.
    for (int n = 2; fs::exists(PathOf(candidate), ec); ++n) {
      if (n > 9999) {
        error = folder_ + ": has too many levels named " + base;
        return false;
      }
      candidate = base + "_" + std::to_string(n);
    }
    id = candidate;
  }
  LevelData copy = level;
  copy.file.clear();
  return WriteFileAtomically(PathOf(id), LevelToJson(copy), error);
}

bool PlayerLevels::Load(const std::string& id, LevelData& out, std::string& error) const {
  if (!IsValidId(id)) {
    error = id + ": is not the name of a saved level";
    return false;
  }
  return LoadLevelFile(PathOf(id), out, error);
}

bool PlayerLevels::Remove(const std::string& id, std::string& error) const {
  if (!IsValidId(id)) {
    error = id + ": is not the name of a saved level";
    return false;
  }
  std::error_code ec;
  // fs::remove also returns false when there was no such file, so removing an absent level is
  // reported as a failure.
  if (!fs::remove(PathOf(id), ec)) {
    error = id + ".json: cannot be deleted";
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
  std::string tmp = path + ".tmp";
  {
    // The inner block closes the stream before the rename, which Windows can refuse for an open
    // file. The temporary name ends in ".tmp", so List skips one left behind.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // Flushing brings out errors such as a full disk while the old file is still in place.
    if (!out.flush()) {
      std::error_code ec;
      fs::remove(tmp, ec);
      error = fs::path(path).filename().string() + ": cannot be written";
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    error = fs::path(path).filename().string() + ": cannot be written";
    return false;
  }
  return true;
}
