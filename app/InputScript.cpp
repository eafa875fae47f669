#include "app/InputScript.h"

#include <algorithm>

#include "flow/JsonFieldReader.h"

namespace {

using Json = nlohmann::json;

constexpr long long kMaxFrame = 10000000;

bool Belongs(JsonFieldReader& r, const Json& v, const std::string& path, const char* what,
             std::initializer_list<const char*> keys) {
  static const char* const kAll[] = {"frame", "touch", "world", "screen", "drag", "step", "key", "action", "tap"};
  for (auto it = v.begin(); it != v.end(); ++it) {
    bool known = std::find_if(std::begin(kAll), std::end(kAll), [&](const char* k) { return it.key() == k; }) !=
                 std::end(kAll);
    if (!known) return r.Fail(JsonFieldReader::Join(path, it.key()), "unknown field");
    bool mine = false;
    for (const char* k : keys) mine = mine || it.key() == k;
    if (!mine) return r.Fail(JsonFieldReader::Join(path, it.key()), std::string("does not belong to a ") + what);
  }
  return true;
}

bool ReadTouch(JsonFieldReader& r, const Json& v, const std::string& path, long long frame, InputScript& out) {
  if (!Belongs(r, v, path, "touch event", {"frame", "touch", "world", "screen"})) return false;
  ScriptEvent e;
  e.frame = frame;
  const Json& phase = v["touch"];
  std::string p = phase.is_string() ? phase.get<std::string>() : "";
  if (p == "down") e.kind = ScriptEvent::Kind::TouchDown;
  else if (p == "move") e.kind = ScriptEvent::Kind::TouchMove;
  else if (p == "up") e.kind = ScriptEvent::Kind::TouchUp;
  else return r.Fail(path + ".touch", "must be \"down\", \"move\" or \"up\"");
  bool world = v.contains("world"), screen = v.contains("screen");
  if (world == screen) return r.Fail(path, "a touch needs exactly one of \"world\" or \"screen\"");
  e.world = world;
  if (!r.Point(v[world ? "world" : "screen"], path + (world ? ".world" : ".screen"), e.position)) return false;
  out.events.push_back(e);
  return true;
}

bool ReadDrag(JsonFieldReader& r, const Json& v, const std::string& path, long long frame, InputScript& out) {
  if (!Belongs(r, v, path, "drag", {"frame", "drag", "step"})) return false;
  const Json& pts = v["drag"];
  if (!pts.is_array() || pts.empty()) return r.Fail(path + ".drag", "must be an array of 1 or more [x, y] points");
  std::vector<engine::Vec2> points(pts.size());
  for (size_t i = 0; i < pts.size(); ++i)
    if (!r.Point(pts[i], JsonFieldReader::Index(path + ".drag", i), points[i])) return false;
  float step = kDefaultDragStep;
  if (!r.Positive(v, path, "step", step, false)) return false;
  std::vector<ScriptEvent> touches = ExpandDrag(frame, points, step);
  if (touches.back().frame > kMaxFrame) return r.Fail(path + ".drag", "takes too many frames");
  out.events.insert(out.events.end(), touches.begin(), touches.end());
  return true;
}

// A tap: down at the point in its frame, up there in the next.
bool ReadTap(JsonFieldReader& r, const Json& v, const std::string& path, long long frame, InputScript& out) {
  if (!Belongs(r, v, path, "tap", {"frame", "tap"})) return false;
  ScriptEvent e;
  e.frame = frame;
  e.world = true;
  if (!r.Point(v["tap"], path + ".tap", e.position)) return false;
  e.kind = ScriptEvent::Kind::TouchDown;
  out.events.push_back(e);
  e.kind = ScriptEvent::Kind::TouchUp;
  e.frame = frame + 1;
  out.events.push_back(e);
  return true;
}

bool ReadKey(JsonFieldReader& r, const Json& v, const std::string& path, long long frame, InputScript& out) {
  if (!Belongs(r, v, path, "key event", {"frame", "key", "action"})) return false;
  ScriptEvent e;
  e.frame = frame;
  if (!r.String(v, path, "key", e.key, true)) return false;
  std::string action;
  if (!r.String(v, path, "action", action, true)) return false;
  if (action == "down") e.kind = ScriptEvent::Kind::KeyDown;
  else if (action == "up") e.kind = ScriptEvent::Kind::KeyUp;
  else return r.Fail(path + ".action", "must be \"down\" or \"up\"");
  out.events.push_back(e);
  return true;
}

bool ReadEvent(JsonFieldReader& r, const Json& v, const std::string& path, InputScript& out) {
  if (!r.IsObject(v, path)) return false;
  long long frame = 0;
  if (!r.Int(v, path, "frame", 0, frame, true)) return false;
  if (frame > kMaxFrame) return r.Fail(path + ".frame", "must be at most " + std::to_string(kMaxFrame));
  int kinds = v.contains("touch") + v.contains("drag") + v.contains("key") + v.contains("tap");
  if (kinds != 1) return r.Fail(path, "needs exactly one of \"touch\", \"drag\", \"tap\" or \"key\"");
  if (v.contains("touch")) return ReadTouch(r, v, path, frame, out);
  if (v.contains("tap")) return ReadTap(r, v, path, frame, out);
  if (v.contains("drag")) return ReadDrag(r, v, path, frame, out);
  return ReadKey(r, v, path, frame, out);
}

}  // namespace

long long InputScript::FramesNeeded() const {
  long long n = 0;
  for (const ScriptEvent& e : events) n = std::max(n, e.frame + 1);
  return n;
}

std::vector<ScriptEvent> ExpandDrag(long long frame, const std::vector<engine::Vec2>& points, float step) {
  std::vector<ScriptEvent> out;
  auto touch = [&](ScriptEvent::Kind kind, long long f, engine::Vec2 p) {
    ScriptEvent e;
    e.kind = kind;
    e.frame = f;
    e.world = true;
    e.position = p;
    out.push_back(e);
  };
  if (points.empty()) return out;
  long long f = frame;
  touch(ScriptEvent::Kind::TouchDown, f, points.front());
  engine::Vec2 at = points.front();
  for (size_t i = 1; i < points.size(); ++i) {
    engine::Vec2 target = points[i];
    for (;;) {
      engine::Vec2 d = target - at;
      float len = d.Length();
      if (len <= 1e-6f) break;
      at = len <= step ? target : at + d * (step / len);
      touch(ScriptEvent::Kind::TouchMove, ++f, at);
    }
  }
  touch(ScriptEvent::Kind::TouchUp, ++f, points.back());
  return out;
}

bool ParseInputScript(const std::string& text, const std::string& fileName, InputScript& out, std::string& error) {
  JsonFieldReader r(fileName);
  Json doc;
  InputScript script;
  bool ok = r.Parse(text, doc) && (doc.is_object() || r.Fail("", "must be a JSON object")) &&
            r.OnlyKeys(doc, "", {"events"});
  if (ok) {
    auto it = doc.find("events");
    if (it == doc.end()) ok = r.Fail("events", "missing");
    else if (!r.IsArray(*it, "events", "events")) ok = false;
    for (size_t i = 0; ok && i < it->size(); ++i) ok = ReadEvent(r, (*it)[i], JsonFieldReader::Index("events", i), script);
  }
  if (!ok) {
    error = r.Error();
    return false;
  }
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  out = std::move(script);
  return true;
}

bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
  JsonFieldReader r(JsonFieldReader::FileName(path));
  std::string text;
  if (!r.ReadFile(path, text)) {
    error = r.Error();
    return false;
  }
  return ParseInputScript(text, JsonFieldReader::FileName(path), out, error);
}
