/*
 * Turns a JSON script of input into a flat list of events sorted by frame. ParseInputScript checks
 * the outer object and passes each entry to ReadEvent, which picks one reader by the entry's kind;
 * taps, presses and drags are broken into single downs, moves and ups there. The first refusal
 * ends the parse, its message comes from the JsonFieldReader, and the caller's script stays as it
 * was. A drag is counted against the frame and event limits before it is expanded, and both steps
 * use PieceMoves, so the count and the list agree.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/JsonFieldReader.h"

namespace {

using Json = nlohmann::json;

// Applies to an event's own frame and to the last touch of a drag. The up of a tap or press on
// this very frame falls one later, on 10000001.
constexpr long long kMaxFrame = 10000000;
// Every event is held in memory before the run: about 64 bytes each.
constexpr size_t kMaxEvents = 250000;
// 1 MiB, applied when a file is loaded; text handed straight to ParseInputScript is not measured
// against it.
constexpr size_t kMaxScriptBytes = 1 << 20;
// Touch points further out than this are off any screen and any level.
constexpr double kMaxPoint = 1e6;
// Two points 1e6 apart at this step ask for 1e10 moves, more than 32 bits hold, which is why moves
// are counted in long long.
constexpr double kMinDragStep = 1e-4;
constexpr double kMaxDragStep = 1e5;

// Tells a misspelled field from a misplaced one: "step" beside "key" is a known field but does not
// belong to a key event. A new kind of event needs its fields in kAll as well as in its reader's
// list, or they are refused as unknown.
bool Belongs(JsonFieldReader& r, const Json& v, const std::string& path, const char* what,
             std::initializer_list<const char*> keys) {
  static const char* const kAll[] = {"frame", "touch", "world", "screen", "drag", "step", "key", "action", "tap", "press", "snapshot"};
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
  // Indexing a const JSON object requires the key to exist; ReadEvent has already checked that it
  // does.
  const Json& phase = v["touch"];
  // A value that is not a string becomes empty and so gets the same message as a wrong word.
  std::string p = phase.is_string() ? phase.get<std::string>() : "";
  if (p == "down") e.kind = ScriptEvent::Kind::TouchDown;
  else if (p == "move") e.kind = ScriptEvent::Kind::TouchMove;
  else if (p == "up") e.kind = ScriptEvent::Kind::TouchUp;
  else return r.Fail(path + ".touch", "must be \"down\", \"move\" or \"up\"");
  bool world = v.contains("world"), screen = v.contains("screen");
  // Equal means both fields or neither, and both cases are refused.
  if (world == screen) return r.Fail(path, "a touch needs exactly one of \"world\" or \"screen\"");
  e.world = world;
  if (!r.Point(v[world ? "world" : "screen"], path + (world ? ".world" : ".screen"), e.position, kMaxPoint)) return false;
  out.events.push_back(e);
  return true;
}

bool ReadDrag(JsonFieldReader& r, const Json& v, const std::string& path, long long frame, InputScript& out) {
  if (!Belongs(r, v, path, "drag", {"frame", "drag", "step"})) return false;
  const Json& pts = v["drag"];
  if (!pts.is_array() || pts.empty()) return r.Fail(path + ".drag", "must be an array of 1 or more [x, y] points");
  // Limits the point count before the vector below is sized from it.
  if (!r.AtMost(pts, path + ".drag", kMaxEvents, "points")) return false;
  std::vector<engine::Vec2> points(pts.size());
  for (size_t i = 0; i < pts.size(); ++i)
    if (!r.Point(pts[i], JsonFieldReader::Index(path + ".drag", i), points[i], kMaxPoint)) return false;
  float step = kDefaultDragStep;
  if (!r.InRange(v, path, "step", kMinDragStep, kMaxDragStep, step, false)) return false;
  // Counted before any touch is built: a long drag with a tiny step is refused, not held.
  long long touches = DragTouchCount(points, step, kMaxFrame + 2);
  if (frame + touches - 1 > kMaxFrame)
    return r.Fail(path + ".drag", "takes too many frames (the last frame may be " + std::to_string(kMaxFrame) + ")");
  // The frame check has already bounded touches, so neither the cast nor the sum can overflow.
  if (out.events.size() + static_cast<size_t>(touches) > kMaxEvents)
    return r.Fail(path + ".drag", "makes the script longer than " + std::to_string(kMaxEvents) + " events");
  std::vector<ScriptEvent> expanded = ExpandDrag(frame, points, step);
  out.events.insert(out.events.end(), expanded.begin(), expanded.end());
  return true;
}

// The down `e` in its frame, and the same event as `up` in the next.
void PushDownAndUp(ScriptEvent e, ScriptEvent::Kind up, InputScript& out) {
  out.events.push_back(e);
  e.kind = up;
  e.frame += 1;
  out.events.push_back(e);
}

// A tap: down at the point in its frame, up there in the next.
bool ReadTap(JsonFieldReader& r, const Json& v, const std::string& path, long long frame, InputScript& out) {
  if (!Belongs(r, v, path, "tap", {"frame", "tap"})) return false;
  ScriptEvent e;
  e.frame = frame;
  // The point is in world units; a tap at a screen pixel has to be written as two touch events.
  e.world = true;
  e.kind = ScriptEvent::Kind::TouchDown;
  if (!r.Point(v["tap"], path + ".tap", e.position, kMaxPoint)) return false;
  PushDownAndUp(e, ScriptEvent::Kind::TouchUp, out);
  return true;
}

// A press: down at the named widget's centre on frame, up there on the next.
bool ReadPress(JsonFieldReader& r, const Json& v, const std::string& path, long long frame, InputScript& out) {
  if (!Belongs(r, v, path, "press", {"frame", "press"})) return false;
  ScriptEvent e;
  e.frame = frame;
  // A press carries the widget's name in key and leaves the position unset, since the script does
  // not know where the widget will be.
  e.world = false;
  e.kind = ScriptEvent::Kind::PressDown;
  if (!r.String(v, path, "press", e.key, true)) return false;
  PushDownAndUp(e, ScriptEvent::Kind::PressUp, out);
  return true;
}

// A key event is a single edge: nothing adds the release, so the script must hold its own "up".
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

// A snapshot's name becomes part of a file name, so it is kept to a plain word:
// no separator, no dot, nothing a path could climb out of the state's folder with.
bool SnapshotNameOk(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  // The cast matters: isalnum is undefined for a negative char, which bytes above 127 are where
  // char is signed.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

bool ReadSnapshot(JsonFieldReader& r, const Json& v, const std::string& path, long long frame, InputScript& out) {
  if (!Belongs(r, v, path, "snapshot", {"frame", "snapshot"})) return false;
  ScriptEvent e;
  e.frame = frame;
  e.kind = ScriptEvent::Kind::Snapshot;
  if (!r.String(v, path, "snapshot", e.key, true)) return false;
  if (!SnapshotNameOk(e.key))
    return r.Fail(path + ".snapshot", "must be 1 to 64 letters, digits, '_' or '-'");
  // Names must be unique because each one selects an output file, and a repeat would point at the
  // same path. Earlier here means earlier in the script, whatever the frames are.
  for (const ScriptEvent& o : out.events)
    if (o.kind == ScriptEvent::Kind::Snapshot && o.key == e.key)
      return r.Fail(path + ".snapshot", "\"" + e.key + "\" is taken by an earlier snapshot");
  out.events.push_back(e);
  return true;
}

bool ReadEvent(JsonFieldReader& r, const Json& v, const std::string& path, InputScript& out) {
  if (!r.IsObject(v, path)) return false;
  long long frame = 0;
  if (!r.Int(v, path, "frame", 0, frame, true)) return false;
  if (frame > kMaxFrame) return r.Fail(path + ".frame", "must be at most " + std::to_string(kMaxFrame));
  // Each contains() adds 0 or 1, so the sum catches an entry with no kind as well as one with
  // several.
  int kinds = v.contains("touch") + v.contains("drag") + v.contains("key") + v.contains("tap") + v.contains("press") +
              v.contains("snapshot");
  if (kinds != 1)
    return r.Fail(path, "needs exactly one of \"touch\", \"drag\", \"tap\", \"press\", \"key\" or \"snapshot\"");
  // Reserves room for two events, what a tap or press adds, whatever the kind: with 249999 held,
  // even a single key event is refused. A drag is checked again with its real count.
  if (out.events.size() + 2 > kMaxEvents)
    return r.Fail(path, "makes the script longer than " + std::to_string(kMaxEvents) + " events");
  if (v.contains("touch")) return ReadTouch(r, v, path, frame, out);
  if (v.contains("tap")) return ReadTap(r, v, path, frame, out);
  if (v.contains("drag")) return ReadDrag(r, v, path, frame, out);
  if (v.contains("press")) return ReadPress(r, v, path, frame, out);
  if (v.contains("snapshot")) return ReadSnapshot(r, v, path, frame, out);
  // Exactly one kind is present and the other five are ruled out, so this must be a key.
  return ReadKey(r, v, path, frame, out);
}

}  // namespace

// Input on frame 5 needs frames 0 to 5, so 6 frames, while a snapshot on frame 8 needs just 8. A
// script without events needs 0.
long long InputScript::FramesNeeded() const {
  long long n = 0;
  for (const ScriptEvent& e : events) n = std::max(n, e.frame + (e.kind == ScriptEvent::Kind::Snapshot ? 0 : 1));
  return n;
}

bool InputScript::HasSnapshots() const {
  return std::any_of(events.begin(), events.end(),
                     [](const ScriptEvent& e) { return e.kind == ScriptEvent::Kind::Snapshot; });
}

// With "out/state.json" and "mid" this gives "out/state.mid.json". Only the last extension is
// dropped, and the result ends in .json whatever it was.
std::string SnapshotPath(const std::string& stateOut, const std::string& name) {
  std::filesystem::path p(stateOut);
  std::filesystem::path file = p.stem().string() + "." + name + ".json";
  return (p.parent_path() / file).string();
}

namespace {
// Moves along one piece of a drag: ceil(length / step), 0 for a piece shorter than a millionth.
long long PieceMoves(engine::Vec2 from, engine::Vec2 to, float step) {
  double len = std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
  // Written as a negation so that a NaN length also counts as no movement.
  if (!(len > 1e-6)) return 0;
  // The tiny margin absorbs rounding in the division: a quotient of 3.0000000005 gives 3 moves,
  // not 4.
  double moves = std::ceil(len / step - 1e-9);
  // A very short piece with a huge step would round to 0 moves, so at least 1 is kept. Converting
  // a double beyond the long long range is undefined, so such counts become LLONG_MAX.
  return moves < 9e18 ? std::max(1LL, static_cast<long long>(moves)) : LLONG_MAX;
}
}  // namespace

// Counts what ExpandDrag would build, capped at limit. For (0,0), (1,0), (1,0.5) with step 0.4 the
// pieces take 3 and 2 moves, so with down and up the result is 7. A step that is zero, negative or
// NaN returns the limit, which ReadDrag refuses.
long long DragTouchCount(const std::vector<engine::Vec2>& points, float step, long long limit) {
  if (points.empty()) return 0;
  if (!(step > 0)) return limit;
  long long n = 2;  // down and up
  for (size_t i = 1; i < points.size() && n < limit; ++i) {
    long long moves = PieceMoves(points[i - 1], points[i], step);
    // Compares with the room left instead of adding first, since moves may be LLONG_MAX and the
    // sum would overflow.
    n = moves >= limit - n ? limit : n + moves;
  }
  return std::min(n, limit);
}

// Has no cap of its own, so check the step and the size with DragTouchCount first. From (0,0) to
// (1,0) at frame 10 with step 0.4, the down is on 10, moves to x = 0.4, 0.8 and 1 on 11 to 13, and
// the up on 14.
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
  // Each move is placed from its piece's start in double, so it always
  // advances (a float sum would stall where a step is below the float's
  // spacing) and the count is the one DragTouchCount gave.
  for (size_t i = 1; i < points.size(); ++i) {
    engine::Vec2 a = points[i - 1], b = points[i];
    long long moves = PieceMoves(a, b, step);
    double len = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
    for (long long k = 1; k <= moves; ++k) {
      // The last move of a piece takes its end point exactly, so corners are never missed and only
      // that stride may be shorter than step.
      double t = k == moves ? 1.0 : static_cast<double>(k) * step / len;
      touch(ScriptEvent::Kind::TouchMove, ++f,
            k == moves ? b
                       : engine::Vec2{static_cast<float>(a.x + (static_cast<double>(b.x) - a.x) * t),
                                      static_cast<float>(a.y + (static_cast<double>(b.y) - a.y) * t)});
    }
  }
  // The up gets a frame of its own after the last move. A drag of one point is therefore a down
  // and an up, like a tap.
  touch(ScriptEvent::Kind::TouchUp, ++f, points.back());
  return out;
}

bool ParseInputScript(const std::string& text, const std::string& fileName, InputScript& out, std::string& error) {
  JsonFieldReader r(fileName);
  Json doc;
  InputScript script;
  // Each check runs only if the one before passed, so the first message is the one reported.
  // Parsing goes into a local script, which is moved to out only on success.
  bool ok = r.Parse(text, doc) && (doc.is_object() || r.Fail("", "must be a JSON object")) &&
            r.OnlyKeys(doc, "", {"events"});
  if (ok) {
    auto it = doc.find("events");
    if (it == doc.end()) ok = r.Fail("events", "missing");
    else if (!r.IsArray(*it, "events", "events")) ok = false;
    // The test of ok comes first because the iterator may be the end one when "events" is missing.
    for (size_t i = 0; ok && i < it->size(); ++i) ok = ReadEvent(r, (*it)[i], JsonFieldReader::Index("events", i), script);
  }
  if (!ok) {
    error = r.Error();
    return false;
  }
  // Expanded drags and taps reach into later frames, so entries written in order can still
  // overlap. The stable sort keeps script order within a frame: after a tap on 5, its up on 6
  // comes before a touch listed next for frame 6.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  out = std::move(script);
  return true;
}

// Messages carry the name from FileName, not the path as given. An unreadable or oversized file
// fails here, before any parsing, and out is left alone.
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
  JsonFieldReader r(JsonFieldReader::FileName(path));
  std::string text;
  if (!r.ReadFile(path, text, kMaxScriptBytes)) {
    error = r.Error();
    return false;
  }
  return ParseInputScript(text, JsonFieldReader::FileName(path), out, error);
}
