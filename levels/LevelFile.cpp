/*
 * Turns a level's JSON text into a LevelData and back. Reading runs one section reader after
 * another in a single && chain; each returns false at its first problem and leaves the message in
 * the shared JsonFieldReader, so one read reports one error. The readers append to a LevelData
 * that starts at its defaults, and the caller's object is replaced only once the whole text has
 * passed. Checks that span several circles wait until the whole list is read. Writing builds an
 * ordered JSON document, leaves out some values that are unset, and makes none of the reader's
 * checks.
 */
#include "levels/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "engine/JsonFieldReader.h"
#include "levels/LevelFileTutorials.h"
#include "engine/ShortestDecimal.h"

namespace {

using Json = nlohmann::json;

// The camera is optional: without it the level keeps the LevelData defaults, centre 0, 0 and
// half-height 5.
bool ReadCamera(JsonFieldReader& r, const Json& doc, LevelData& level) {
  auto it = doc.find("camera");
  if (it == doc.end()) return true;
  return r.IsObject(*it, "camera") && r.OnlyKeys(*it, "camera", {"x", "y", "halfHeight"}) &&
         r.InRange(*it, "camera", "x", -kMaxCoordinate, kMaxCoordinate, level.cameraX, false) &&
         r.InRange(*it, "camera", "y", -kMaxCoordinate, kMaxCoordinate, level.cameraY, false) &&
         r.InRange(*it, "camera", "halfHeight", kMinSize, kMaxSize, level.cameraHalfHeight, false);
}

// Reads one circle on its own. The || chain stops at the first bad field, so the message is about
// that one. Sibling names are only collected here; whether they name a real circle can't be known
// until the whole list is read, and ReadCircles checks it then.
bool ReadCircle(JsonFieldReader& r, const Json& v, const std::string& path, CircleData& c) {
  if (!r.IsObject(v, path) || !r.OnlyKeys(v, path, {"name", "x", "y", "radius", "first", "solid", "siblings"}) ||
      !r.String(v, path, "name", c.name, true) ||
      !r.InRange(v, path, "x", -kMaxCoordinate, kMaxCoordinate, c.x, true) ||
      !r.InRange(v, path, "y", -kMaxCoordinate, kMaxCoordinate, c.y, true) ||
      !r.InRange(v, path, "radius", kMinSize, kMaxSize, c.radius, true) ||
      !r.Bool(v, path, "first", c.first, false) || !r.Bool(v, path, "solid", c.solid, false))
    return false;
  auto it = v.find("siblings");
  if (it == v.end()) return true;
  std::string spath = JsonFieldReader::Join(path, "siblings");
  if (!r.IsArray(*it, spath, "circle names") || !r.AtMost(*it, spath, kMaxCircles, "siblings")) return false;
  for (size_t j = 0; j < it->size(); ++j) {
    const Json& s = (*it)[j];
    // The type test has to come first, because get<std::string>() throws on a value that is not a
    // string.
    if (!s.is_string() || s.get<std::string>().empty())
      return r.Fail(JsonFieldReader::Index(spath, j), "must be a circle name");
    c.siblings.push_back(s.get<std::string>());
  }
  return true;
}

// One side is enough: the pair counts as siblings when either circle lists the other, so a file
// need not repeat the link in both.
bool AreSiblings(const CircleData& a, const CircleData& b) {
  auto lists = [](const CircleData& c, const std::string& name) {
    for (const auto& s : c.siblings)
      if (s == name) return true;
    return false;
  };
  return lists(a, b.name) || lists(b, a.name);
}

// Pegs may overlap only as siblings, and never one inside the other (or on
// the same centre): there is no tangent between those, only NaN lengths.
bool CheckOverlaps(JsonFieldReader& r, const LevelData& level) {
  // Starting at 1 with i below j visits each pair once and blames the later circle, naming the
  // earlier one in the message.
  for (size_t j = 1; j < level.circles.size(); ++j) {
    const CircleData& b = level.circles[j];
    for (size_t i = 0; i < j; ++i) {
      const CircleData& a = level.circles[i];
      double d = std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
      std::string other = JsonFieldReader::Index("circles", i) + " (\"" + a.name + "\")";
      // True when the smaller disc lies wholly within the larger, touching its edge included:
      // radii 1 and 0.25 with centres 0.75 apart give 0.75 + 0.25 <= 1. It comes before the
      // sibling test because being siblings does not excuse this case.
      if (d + std::min(a.radius, b.radius) <= std::max(a.radius, b.radius))
        return r.Fail(JsonFieldReader::Index("circles", j),
                      d == 0 ? "has the same centre as " + other : "lies inside " + other + " or holds it");
      // The comparison is strict, so discs that just touch pass: radii 0.5 and 0.25 at distance
      // 0.75 need no sibling link.
      if (d < static_cast<double>(a.radius) + b.radius && !AreSiblings(a, b))
        return r.Fail(JsonFieldReader::Index("circles", j),
                      "overlaps " + other + "; only siblings may overlap");
    }
  }
  return true;
}

// Circles are the one list a level must have. The work goes in passes: read every circle, then
// check names and the first mark, then sibling names, then overlaps. An empty array gets through
// the reading but fails below, since no circle is marked first.
bool ReadCircles(JsonFieldReader& r, const Json& doc, LevelData& level) {
  auto it = doc.find("circles");
  if (it == doc.end()) return r.Fail("circles", "missing");
  if (!r.IsArray(*it, "circles", "circles") || !r.AtMost(*it, "circles", kMaxCircles, "circles")) return false;
  for (size_t i = 0; i < it->size(); ++i) {
    CircleData c;
    if (!ReadCircle(r, (*it)[i], JsonFieldReader::Index("circles", i), c)) return false;
    level.circles.push_back(c);
  }
  // Checks across circles, in file order so the message points at the later one.
  std::map<std::string, size_t> byName;
  int first = -1;
  for (size_t i = 0; i < level.circles.size(); ++i) {
    const CircleData& c = level.circles[i];
    std::string path = JsonFieldReader::Index("circles", i);
    // emplace leaves an existing entry alone, so on a repeated name pos still holds the earlier
    // index. With "A" at 0 and again at 2, the message sits on circles[2].name and points to
    // circles[0].
    auto [pos, added] = byName.emplace(c.name, i);
    if (!added)
      return r.Fail(path + ".name", "\"" + c.name + "\" is already the name of circles[" +
                                        std::to_string(pos->second) + "]");
    if (c.first) {
      if (first >= 0)
        return r.Fail(path + ".first", "only one circle may be first, circles[" + std::to_string(first) +
                                           "] is first already");
      first = static_cast<int>(i);
    }
  }
  if (first < 0) return r.Fail("circles", "no circle is marked first");
  // This needs byName complete, hence a loop of its own: a circle may list a sibling that comes
  // later in the file.
  for (size_t i = 0; i < level.circles.size(); ++i) {
    const CircleData& c = level.circles[i];
    for (size_t j = 0; j < c.siblings.size(); ++j) {
      std::string path = JsonFieldReader::Index(JsonFieldReader::Index("circles", i) + ".siblings", j);
      if (c.siblings[j] == c.name) return r.Fail(path, "a circle cannot be its own sibling");
      if (!byName.count(c.siblings[j])) return r.Fail(path, "no circle is named \"" + c.siblings[j] + "\"");
    }
  }
  // Overlaps come last because AreSiblings compares names, which are known to be unique by now.
  return CheckOverlaps(r, level);
}

bool ReadWalls(JsonFieldReader& r, const Json& doc, LevelData& level) {
  auto it = doc.find("walls");
  if (it == doc.end()) return true;
  if (!r.IsArray(*it, "walls", "walls") || !r.AtMost(*it, "walls", kMaxWalls, "walls")) return false;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& v = (*it)[i];
    std::string path = JsonFieldReader::Index("walls", i);
    WallData w;
    if (!r.IsObject(v, path) || !r.OnlyKeys(v, path, {"name", "corners", "decoy"}) || !r.String(v, path, "name", w.name, true))
      return false;
    // An absent key leaves decoy at false.
    if (auto d = v.find("decoy"); d != v.end()) {
      if (!d->is_boolean()) return r.Fail(path + ".decoy", "must be true or false");
      w.decoy = d->get<bool>();
    }
    std::string cpath = path + ".corners";
    auto corners = v.find("corners");
    if (corners == v.end()) return r.Fail(cpath, "missing");
    // The size is tested before the loop because w.corners has exactly four slots, filled by
    // index.
    if (!corners->is_array() || corners->size() != 4)
      return r.Fail(cpath, "must hold 4 corners: upper left, upper right, lower left, lower right");
    for (size_t j = 0; j < 4; ++j)
      if (!r.Point((*corners)[j], JsonFieldReader::Index(cpath, j), w.corners[j], kMaxCoordinate)) return false;
    level.walls.push_back(w);
  }
  return true;
}

bool ReadHints(JsonFieldReader& r, const Json& doc, LevelData& level) {
  auto it = doc.find("hints");
  if (it == doc.end()) return true;
  if (!r.IsArray(*it, "hints", "hint lines") || !r.AtMost(*it, "hints", kMaxHints, "hint lines")) return false;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& v = (*it)[i];
    std::string path = JsonFieldReader::Index("hints", i);
    // A polyline needs two points to make a single segment, so an empty or one-point hint is
    // refused.
    if (!v.is_array() || v.size() < 2) return r.Fail(path, "must be an array of 2 or more [x, y] points");
    if (!r.AtMost(v, path, kMaxHintPoints, "points")) return false;
    // Sized up front so that Point can write each result straight into its slot.
    std::vector<engine::Vec2> line(v.size());
    for (size_t j = 0; j < v.size(); ++j)
      if (!r.Point(v[j], JsonFieldReader::Index(path, j), line[j], kMaxCoordinate)) return false;
    level.hints.push_back(line);
  }
  return true;
}

bool ReadAchievements(JsonFieldReader& r, const Json& doc, LevelData& level) {
  auto it = doc.find("achievements");
  if (it == doc.end()) return true;
  if (!r.IsArray(*it, "achievements", "achievement names") ||
      !r.AtMost(*it, "achievements", kMaxAchievements, "achievements"))
    return false;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& v = (*it)[i];
    if (!v.is_string() || v.get<std::string>().empty())
      return r.Fail(JsonFieldReader::Index("achievements", i), "must be a non-empty string");
    level.achievements.push_back(v.get<std::string>());
  }
  return true;
}

// There is no length limit here because the checks below imply one: each entry must be in
// kLevelIdeas and none may repeat, so a tenth entry always fails against the nine ideas.
bool ReadTeaches(JsonFieldReader& r, const Json& doc, LevelData& level) {
  auto it = doc.find("teaches");
  if (it == doc.end()) return true;
  if (!r.IsArray(*it, "teaches", "ideas")) return false;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& v = (*it)[i];
    std::string path = JsonFieldReader::Index("teaches", i);
    bool known = false;
    for (const char* idea : kLevelIdeas) known = known || (v.is_string() && v.get<std::string>() == idea);
    if (!known) {
      std::string list;
      for (const char* idea : kLevelIdeas) list += std::string(list.empty() ? "" : ", ") + idea;
      return r.Fail(path, "must be one of " + list);
    }
    // Only a string can have matched an idea above, so get<std::string>() cannot throw here.
    for (const std::string& seen : level.teaches)
      if (seen == v.get<std::string>()) return r.Fail(path, "\"" + seen + "\" is listed twice");
    level.teaches.push_back(v.get<std::string>());
  }
  return true;
}

// Without a par the level keeps -1, which stands for none. A par in the file must be above 0 and
// at most 1e6, so a written 0 or -1 is an error and not a way to say "none".
bool ReadPar(JsonFieldReader& r, const Json& doc, LevelData& level) {
  auto it = doc.find("par");
  if (it == doc.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0 || it->get<double>() > 1e6)
    return r.Fail("par", "must be a rope length above 0");
  level.par = it->get<float>();
  return true;
}

}  // namespace

bool ParseLevelText(const std::string& text, const std::string& fileName, LevelData& out, std::string& error) {
  JsonFieldReader r(fileName);
  Json doc;
  // A fresh level for each parse: the section readers push onto its lists and skip absent keys, so
  // anything left from an earlier level would show through.
  LevelData level;
  // The order matters at the start: the text must parse and be an object before keys are looked up
  // in it. Fail returns false, which lets it end the chain with its message.
  bool ok = r.Parse(text, doc) && (doc.is_object() || r.Fail("", "must be a JSON object")) &&
            r.OnlyKeys(doc, "", {"name", "camera", "par", "teaches", "circles", "walls", "hints", "achievements", "tutorials"}) &&
            r.String(doc, "", "name", level.name, true) && ReadCamera(r, doc, level) && ReadCircles(r, doc, level) &&
            ReadWalls(r, doc, level) && ReadHints(r, doc, level) && ReadAchievements(r, doc, level) &&
            ReadTutorials(r, doc, level) && ReadTeaches(r, doc, level) && ReadPar(r, doc, level);
  if (!ok) {
    error = r.Error();
    return false;
  }
  // Reached only on success, so a failed parse leaves out as it was. The whole object is replaced,
  // its file field included, which is empty at this point.
  out = std::move(level);
  return true;
}

bool LoadLevelFile(const std::string& path, LevelData& out, std::string& error) {
  JsonFieldReader r(JsonFieldReader::FileName(path));
  std::string text;
  if (!r.ReadFile(path, text, kMaxLevelFileBytes)) {
    error = r.Error();
    return false;
  }
  if (!ParseLevelText(text, JsonFieldReader::FileName(path), out, error)) return false;
  // Set after the parse, which would otherwise wipe it. The full path is kept here, while messages
  // carry just the result of FileName.
  out.file = path;
  return true;
}

nlohmann::ordered_json CircleToJson(const CircleData& c) {
  return {{"name", c.name},         {"x", ShortestDecimal(c.x)}, {"y", ShortestDecimal(c.y)},
          {"radius", ShortestDecimal(c.radius)}, {"first", c.first}, {"solid", c.solid},
          {"siblings", c.siblings}};
}

// Keys appear in the order they are assigned here, since ordered_json keeps insertion order. The
// file field is not written.
std::string LevelToJson(const LevelData& level) {
  using OJson = nlohmann::ordered_json;
  auto point = [](engine::Vec2 p) { return OJson::array({ShortestDecimal(p.x), ShortestDecimal(p.y)}); };
  OJson doc;
  doc["name"] = level.name;
  doc["camera"] = {{"x", ShortestDecimal(level.cameraX)},
                   {"y", ShortestDecimal(level.cameraY)},
                   {"halfHeight", ShortestDecimal(level.cameraHalfHeight)}};
  // An unset par is -1 and is left out, as ReadPar would refuse it; reading the text back gives -1
  // again.
  if (level.par > 0) doc["par"] = ShortestDecimal(level.par);
  if (!level.teaches.empty()) doc["teaches"] = level.teaches;
  // Assigned as an array first so the key is there even with no circles; the loop alone would then
  // never create it.
  doc["circles"] = OJson::array();
  for (const CircleData& c : level.circles)
    doc["circles"].push_back(CircleToJson(c));
  doc["walls"] = OJson::array();
  for (const WallData& w : level.walls) {
    OJson corners = OJson::array();
    for (auto p : w.corners) corners.push_back(point(p));
    doc["walls"].push_back({{"name", w.name}, {"corners", corners}});
    // back() is the wall pushed just above. The key is written only when true, as a missing one
    // reads back as false.
    if (w.decoy) doc["walls"].back()["decoy"] = true;
  }
  doc["hints"] = OJson::array();
  for (const auto& h : level.hints) {
    OJson line = OJson::array();
    for (auto p : h) line.push_back(point(p));
    doc["hints"].push_back(line);
  }
  doc["achievements"] = level.achievements;
  if (!level.tutorials.empty()) doc["tutorials"] = TutorialsToJson(level.tutorials);
  return doc.dump(2) + "\n";
}

// Binary mode keeps line ends as "\n" on Windows too. A stream that did not open skips the write
// and is reported by the same test as a write that failed.
bool SaveLevelFile(const std::string& path, const LevelData& level, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << LevelToJson(level);
  if (!out) {
    error = JsonFieldReader::FileName(path) + ": cannot be written";
    return false;
  }
  return true;
}
