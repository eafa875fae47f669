/*
 * Turns a BoardState into indented JSON text and writes that text to a file. The document type
 * keeps insertion order, so the order of the statements is the order of the keys in the output,
 * and moving one changes the file. Absent values are written as null instead of being dropped, so
 * a reader finds the same top-level keys whatever the board's state.
 */
#include "app/StateFile.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/ShortestDecimal.h"

namespace {
using Json = nlohmann::ordered_json;

Json NameOrNull(const std::string& name) { return name.empty() ? Json(nullptr) : Json(name); }
}  // namespace

std::string BoardStateToJson(const BoardState& s) {
  Json doc;
  doc["frame"] = s.frame;
  doc["won"] = s.won;
  // The whole object is null until there is a win; inside it, a par of 0 or below becomes null
  // too.
  if (s.win)
    doc["win"] = {{"stars", s.win->stars},
                  {"best", s.win->best},
                  {"ropeLength", ShortestDecimal(s.win->ropeLength)},
                  {"par", s.win->par > 0 ? Json(ShortestDecimal(s.win->par)) : Json(nullptr)}};
  else
    doc["win"] = nullptr;
  doc["attachCount"] = s.attachCount;
  doc["detachCount"] = s.detachCount;
  doc["first"] = NameOrNull(s.first);
  doc["current"] = NameOrNull(s.current);
  doc["ropeEnd"] = Json::array({ShortestDecimal(s.ropeEndX), ShortestDecimal(s.ropeEndY)});
  doc["search"] = {{"running", s.searchRunning},
                   {"nodes", s.searchNodes},
                   {"result", s.searchResult.empty() ? Json(nullptr) : Json(s.searchResult)}};
  // Made an array up front: a fresh key holds null, so a board with no circles would otherwise
  // report null, not []. The log and the sounds start the same way.
  doc["circles"] = Json::array();
  for (const CircleState& c : s.circles)
    doc["circles"].push_back({{"name", c.name},
                              {"used", c.used},
                              {"clockwise", c.clockwise},
                              {"previous", NameOrNull(c.previous)},
                              {"next", NameOrNull(c.next)}});
  doc["log"] = Json::array();
  for (const engine::LogLine& l : s.log)
    doc["log"].push_back({{"level", engine::LogLevelName(l.level)}, {"text", l.text}});
  doc["effects"] = EffectsToJson(s.effects);
  Json sounds = Json::array();
  // A negative endFrame stands for no end and is written as null; frame 0 stays a number.
  for (const engine::PlayedSound& p : s.audio.sounds)
    sounds.push_back({{"frame", p.frame},
                      {"clip", p.clip},
                      {"source", p.source},
                      {"volume", ShortestDecimal(p.volume)},
                      {"endFrame", p.endFrame < 0 ? Json(nullptr) : Json(p.endFrame)}});
  // With no clip the volume is left out as well, because music as a whole becomes null.
  Json music = s.audio.musicClip.empty()
                   ? Json(nullptr)
                   : Json({{"clip", s.audio.musicClip}, {"volume", ShortestDecimal(s.audio.musicVolume)}});
  doc["audio"] = {{"sounds", sounds}, {"music", music}, {"muted", s.audio.muted}};
  // Replace keeps a stray invalid byte in a log line from aborting the dump.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteStateFile(const std::string& path, const BoardState& state, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // A failed open skips building the text and falls through to the error below.
  if (out) out << BoardStateToJson(state);
  if (!out) {
    error = path + ": the state file cannot be written";
    return false;
  }
  return true;
}
