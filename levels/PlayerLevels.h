// The levels a player makes: one level file each in the data folder's
// levels/ (the format of docs/levels.md), written whole or not at all.
//
// A file's name comes from the level's title, cut down to lower-case letters,
// digits and underscores, so no title can reach outside levels/. Names the
// shipped levels use (level_NNN) are never taken, and a folder that turns out
// to be the shipped levels' own is never written to.
#pragma once
#include <string>
#include <vector>

#include "levels/LevelData.h"

/// One saved level, as the "My levels" page lists it.
struct PlayerLevel {
  /// The file's name without ".json": the level's key in the folder.
  std::string id;
  std::string path;
  LevelData level;
};

class PlayerLevels {
 public:
  /// The folder is <dataDir>/levels; shippedLevelsDir is the game's own level
  /// folder, never written to even when the two are the same.
  PlayerLevels(std::string dataDir, std::string shippedLevelsDir);

  const std::string& Folder() const { return folder_; }

  /// Every readable level in the folder, by id. Files the loader refuses are
  /// left out, each with its message in problems (when given).
  std::vector<PlayerLevel> List(std::vector<std::string>* problems = nullptr) const;

  /// Saves the level. With an id it replaces that level; with none it takes a
  /// new id from the title (a number added when the id is in use). The id
  /// written to in `id`. False with a message when the folder cannot be written.
  bool Save(const LevelData& level, std::string& id, std::string& error) const;

  bool Load(const std::string& id, LevelData& out, std::string& error) const;
  bool Remove(const std::string& id, std::string& error) const;

  /// A title as an id: letters and digits lower-cased, every other run of
  /// characters one underscore, at most 40 characters, "level" when nothing is left;
  /// an id of the shipped levels' form gets "my_" in front.
  static std::string IdFromName(const std::string& name);
  /// An id this class could have made (what Load and Remove accept).
  static bool IsValidId(const std::string& id);

 private:
  bool Writable(std::string& error) const;
  std::string PathOf(const std::string& id) const { return folder_ + "/" + id + ".json"; }

  std::string folder_;
  std::string shipped_;
};

/// Writes text to path through a temporary file beside it and a rename, so the
/// file is either the old one or the new one, never half of each.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error);
