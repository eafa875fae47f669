/*
 * Reads a level document's tutorials into LevelData and writes them back, both steered by one
 * table of the fields each component takes. ReadTutorials walks the array and hands each object to
 * ReadTutorial, which reports a problem through the shared JsonFieldReader, and the first false
 * return ends the reading. Circle names are looked up in level.circles, so the circles have to be
 * in the level before this runs.
 */
#include "levels/LevelFileTutorials.h"

#include <string>

#include "levels/LevelFile.h"
#include "engine/ShortestDecimal.h"

namespace {

using Json = nlohmann::json;

// Which fields each component needs; every other field is refused.
struct Kind {
  const char* name;
  bool circle, previous, pivot, position;
};
// A new component needs a row here and its name in the message in ReadTutorial, which spells the
// list out by hand.
constexpr Kind kKinds[] = {
    {"TutorialHand", true, false, false, false},
    {"MovingTutorialHand", true, false, true, true},
    {"NextMovingTutorialHand", true, true, true, true},
    {"TutorialArrow", false, false, false, true},
    {"ArrowTutorialHand", false, false, false, true},
};

const Kind* FindKind(const std::string& name) {
  for (const Kind& k : kKinds)
    if (name == k.name) return &k;
  return nullptr;
}

bool HasCircle(const LevelData& level, const std::string& name) {
  for (const CircleData& c : level.circles)
    if (c.name == name) return true;
  return false;
}

bool ReadCircleName(JsonFieldReader& r, const Json& v, const std::string& path, const char* key, const LevelData& level,
                    std::string& out) {
  if (!r.String(v, path, key, out, true)) return false;
  if (!HasCircle(level, out)) return r.Fail(JsonFieldReader::Join(path, key), "no circle is named \"" + out + "\"");
  return true;
}

bool ReadPoint(JsonFieldReader& r, const Json& v, const std::string& path, const char* key, engine::Vec2& out) {
  auto it = v.find(key);
  std::string p = JsonFieldReader::Join(path, key);
  if (it == v.end()) return r.Fail(p, "missing");
  return r.Point(*it, p, out, kMaxCoordinate);
}

bool ReadTutorial(JsonFieldReader& r, const Json& v, const std::string& path, const LevelData& level, TutorialData& t) {
  if (!r.IsObject(v, path) || !r.String(v, path, "component", t.component, true)) return false;
  const Kind* kind = FindKind(t.component);
  if (!kind)
    return r.Fail(JsonFieldReader::Join(path, "component"),
                  "must be \"TutorialHand\", \"MovingTutorialHand\", \"NextMovingTutorialHand\", \"TutorialArrow\" or "
                  "\"ArrowTutorialHand\"");
  // Stray keys are refused before the values are read, so a "pivot" on a TutorialArrow is reported
  // as an unknown field instead of being silently ignored.
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& key = it.key();
    bool known = key == "component" || (key == "circle" && kind->circle) || (key == "previous" && kind->previous) ||
                 (key == "pivot" && kind->pivot) || (key == "position" && kind->position);
    if (!known) return r.Fail(JsonFieldReader::Join(path, key), std::string("unknown field for a ") + kind->name);
  }
  if (kind->circle && !ReadCircleName(r, v, path, "circle", level, t.circle)) return false;
  if (kind->previous && !ReadCircleName(r, v, path, "previous", level, t.previous)) return false;
  if (kind->pivot && !ReadPoint(r, v, path, "pivot", t.pivot)) return false;
  if (kind->position && !ReadPoint(r, v, path, "position", t.position)) return false;
  // Runs last because it needs both points; each row with a pivot also has a position. A pivot at
  // (1, 1) with a position at (1.005, 1) is 0.005 apart and refused.
  if (kind->pivot && (t.position - t.pivot).Length() < 0.01f)
    return r.Fail(JsonFieldReader::Join(path, "position"), "must lie away from the pivot");
  return true;
}

}  // namespace

bool ReadTutorials(JsonFieldReader& r, const Json& doc, LevelData& level) {
  auto it = doc.find("tutorials");
  // An absent field counts as success and leaves level.tutorials as it was.
  if (it == doc.end()) return true;
  if (!r.IsArray(*it, "tutorials", "tutorial objects") || !r.AtMost(*it, "tutorials", kMaxTutorials, "tutorial objects"))
    return false;
  for (size_t i = 0; i < it->size(); ++i) {
    TutorialData t;
    if (!ReadTutorial(r, (*it)[i], JsonFieldReader::Index("tutorials", i), level, t)) return false;
    // Entries are added as they pass, so when a later one fails the earlier ones remain in level;
    // a caller that gets false should not use it.
    level.tutorials.push_back(t);
  }
  return true;
}

nlohmann::ordered_json TutorialsToJson(const std::vector<TutorialData>& tutorials) {
  using OJson = nlohmann::ordered_json;
  auto point = [](engine::Vec2 p) { return OJson::array({ShortestDecimal(p.x), ShortestDecimal(p.y)}); };
  OJson out = OJson::array();
  for (const TutorialData& t : tutorials) {
    // A component the table lacks gets all four fields written, so no value is lost on output,
    // though ReadTutorial would refuse that name.
    const Kind* kind = FindKind(t.component);
    OJson o;
    o["component"] = t.component;
    if (!kind || kind->circle) o["circle"] = t.circle;
    if (!kind || kind->previous) o["previous"] = t.previous;
    if (!kind || kind->pivot) o["pivot"] = point(t.pivot);
    if (!kind || kind->position) o["position"] = point(t.position);
    out.push_back(o);
  }
  return out;
}
