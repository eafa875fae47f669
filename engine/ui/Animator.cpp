/*
 * Reads animation clips and state machines from JSON and plays them on UI scene objects. A
 * controller file is parsed and its state, trigger and flag names checked, then the read-only
 * result is shared through a cache, while an Animator keeps its own states, times, flags and
 * triggers. OnLateUpdate passes the frame time to Advance, which steps the layers in order: a step
 * moves time, raises clip events, writes the pose, then takes at most one transition. When two
 * layers animate the same property, the later layer's value stays.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

using nlohmann::json;

// Ties a property to its name in the file and to how many of the four value slots it uses.
struct PropertyName {
  AnimProperty property;
  const char* name;
  int count;
};
constexpr PropertyName kProperties[] = {{AnimProperty::Position, "position", 2},
                                        {AnimProperty::Scale, "scale", 2},
                                        {AnimProperty::Rotation, "rotation", 1},
                                        {AnimProperty::Color, "color", 4},
                                        {AnimProperty::Alpha, "alpha", 1}};

int ValueCount(AnimProperty p) {
  for (auto& n : kProperties)
    if (n.property == p) return n.count;
  return 1;
}

bool ReadJsonFile(const std::string& path, json& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  try {
    out = json::parse(in);
  } catch (const json::exception& e) {
    error = path + ": not JSON (" + e.what() + ")";
    return false;
  }
  return true;
}

bool HexColor(const std::string& s, float out[4]) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  for (int c = 0; c < 4; ++c) {
    // With 7 characters the alpha pair would start at index 7, past the end, so alpha becomes 1.
    // "#ff8000" gives 1, 128/255 (about 0.502), 0 and 1.
    if (1 + 2 * c >= static_cast<int>(s.size())) {
      out[c] = 1;
      continue;
    }
    out[c] = static_cast<float>(std::stoi(s.substr(1 + 2 * c, 2), nullptr, 16)) / 255.0f;
  }
  return true;
}

// One key's value: a number, a list of numbers, a "#rrggbb[aa]" colour or "current".
bool ReadValue(const json& v, AnimProperty p, AnimKey& key, std::string& why) {
  int n = ValueCount(p);
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (s == "current") {
      // No number is stored; Apply substitutes the value captured when the state was entered.
      key.fromCurrent = true;
      return true;
    }
    if (p == AnimProperty::Color && HexColor(s, key.value)) return true;
    why = "\"" + s + "\" is not a value";
    return false;
  }
  if (v.is_number()) {
    // One number scales uniformly; a colour needs all its channels.
    if (p == AnimProperty::Color) {
      why = "a colour needs [r, g, b, a] or \"#rrggbb\"";
      return false;
    }
    // Fills the slots the property uses: 2 for scale gives (2, 2), while rotation takes one slot.
    for (int i = 0; i < n; ++i) key.value[i] = v.get<float>();
    return true;
  }
  if (v.is_array()) {
    bool rgb = p == AnimProperty::Color && v.size() == 3;
    if (static_cast<int>(v.size()) != n && !rgb) {
      why = "needs " + std::to_string(n) + " numbers";
      return false;
    }
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) {
        why = "needs numbers";
        return false;
      }
      key.value[i] = v[i].get<float>();
    }
    if (rgb) key.value[3] = 1;
    return true;
  }
  why = "needs a number, a list, a colour or \"current\"";
  return false;
}

// Stops at the first problem and puts its field path in error, led by where. On false the clip may
// be partly filled and has to be discarded. The clip's name is left for the caller to set.
bool ParseClip(const json& j, const std::string& where, AnimationClip& clip, std::string& error) {
  auto fail = [&](const std::string& field, const std::string& why) {
    error = where + ": " + field + ": " + why;
    return false;
  };
  if (!j.is_object()) return fail("clip", "must be an object");
  clip = AnimationClip{};
  if (j.contains("length")) {
    if (!j["length"].is_number() || j["length"].get<float>() < 0) return fail("length", "must be a number of seconds >= 0");
    clip.length = j["length"].get<float>();
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return fail("loop", "must be true or false");
    clip.loop = j["loop"].get<bool>();
  }
  float last = 0;
  const json tracks = j.value("tracks", json::array());
  if (!tracks.is_array()) return fail("tracks", "must be a list");
  for (size_t i = 0; i < tracks.size(); ++i) {
    const json& t = tracks[i];
    std::string at = "tracks[" + std::to_string(i) + "]";
    if (!t.is_object()) return fail(at, "must be an object");
    AnimTrack track;
    if (t.contains("target")) {
      if (!t["target"].is_string()) return fail(at + ".target", "must be a child path");
      track.target = t["target"].get<std::string>();
    }
    std::string prop = t.value("property", std::string());
    bool known = false;
    for (auto& n : kProperties)
      if (prop == n.name) {
        track.property = n.property;
        known = true;
      }
    if (!known) return fail(at + ".property", "must be position, scale, rotation, color or alpha");
    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) return fail(at + ".keys", "needs at least one key");
    for (size_t k = 0; k < t["keys"].size(); ++k) {
      const json& kj = t["keys"][k];
      std::string kat = at + ".keys[" + std::to_string(k) + "]";
      if (!kj.is_object() || !kj.contains("t") || !kj["t"].is_number() || kj["t"].get<float>() < 0)
        return fail(kat + ".t", "must be a time in seconds >= 0");
      AnimKey key;
      key.time = kj["t"].get<float>();
      std::string why;
      if (!kj.contains("v") || !ReadValue(kj["v"], track.property, key, why)) return fail(kat + ".v", why.empty() ? "missing" : why);
      if (kj.contains("ease")) {
        if (!kj["ease"].is_string() || !EaseFromName(kj["ease"].get<std::string>(), key.ease))
          return fail(kat + ".ease", "unknown easing");
      }
      // Apply searches the keys front to back and relies on this order. Equal times are accepted
      // and give a jump: with keys at 0, 1 and 1, the second value is approached up to 1 and the
      // third holds after it.
      if (!track.keys.empty() && key.time < track.keys.back().time) return fail(kat + ".t", "keys must be in time order");
      last = std::max(last, key.time);
      track.keys.push_back(key);
    }
    clip.tracks.push_back(std::move(track));
  }
  const json events = j.value("events", json::array());
  if (!events.is_array()) return fail("events", "must be a list");
  for (size_t i = 0; i < events.size(); ++i) {
    const json& e = events[i];
    std::string at = "events[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || e["t"].get<float>() < 0)
      return fail(at + ".t", "must be a time in seconds >= 0");
    if (!e.contains("name") || !e["name"].is_string()) return fail(at + ".name", "must be a text");
    clip.events.push_back({e["t"].get<float>(), e["name"].get<std::string>()});
    last = std::max(last, e["t"].get<float>());
  }
  // A declared length can lengthen a clip but not cut it: length 1 with a key at 1.5 gives 1.5,
  // and length 3 with the same key holds the last pose until 3.
  clip.length = std::max(clip.length, last);
  return true;
}

std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

// The triggers and bools of c have to be filled in already, since transitions are checked against
// them. States are read first, because start and the transitions refer to them by name.
bool ParseLayer(const json& j, const std::string& path, const std::string& where, AnimatorController& c,
                AnimatorLayer& layer, std::string& error) {
  auto fail = [&](const std::string& field, const std::string& why) {
    error = path + ": " + where + field + ": " + why;
    return false;
  };
  if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
    return fail("states", "needs at least one state");
  // Clip files are named relative to the controller's folder: fx/menu.json naming ../clips/in.json
  // loads clips/in.json.
  std::string dir = std::filesystem::path(path).parent_path().string();
  for (auto& [name, s] : j["states"].items()) {
    AnimatorState state;
    state.name = name;
    json clipRef = s;
    // A state is a clip file name, a clip written in place, null, or a wrapper with clip and
    // speed. An object counts as a wrapper when it has none of tracks, events and length; without
    // clip it gives a state that moves nothing. Speed is read only from a wrapper.
    if (s.is_object() && !s.contains("tracks") && !s.contains("events") && !s.contains("length")) {
      clipRef = s.value("clip", json());
      if (s.contains("speed")) {
        if (!s["speed"].is_number()) return fail("states." + name + ".speed", "must be a number");
        state.speed = s["speed"].get<float>();
      }
    }
    auto clip = std::make_shared<AnimationClip>();
    if (clipRef.is_string()) {
      std::string clipPath = (std::filesystem::path(dir) / clipRef.get<std::string>()).lexically_normal().string();
      std::string clipError;
      if (!LoadAnimationClip(clipPath, *clip, clipError)) return fail("states." + name, clipError);
      state.clip = clip;
    } else if (clipRef.is_object()) {
      if (!ParseClip(clipRef, path + ": " + where + "states." + name, *clip, error)) return false;
      clip->name = name;
      state.clip = clip;
    } else if (!clipRef.is_null()) {
      return fail("states." + name, "must name a clip file, hold a clip, or be null");
    }
    layer.states.push_back(std::move(state));
  }
  // JSON objects iterate in sorted key order here, not file order, so without start the states
  // idle and attack begin in attack.
  layer.start = j.value("start", layer.states.front().name);
  if (!layer.State(layer.start)) return fail("start", "\"" + layer.start + "\" is not a state");
  const json transitions = j.value("transitions", json::array());
  if (!transitions.is_array()) return fail("transitions", "must be a list");
  for (size_t i = 0; i < transitions.size(); ++i) {
    const json& t = transitions[i];
    std::string at = "transitions[" + std::to_string(i) + "]";
    if (!t.is_object()) return fail(at, "must be an object");
    AnimTransition tr;
    tr.from = t.value("from", std::string("*"));
    tr.to = t.value("to", std::string());
    if (tr.from != "*" && !layer.State(tr.from)) return fail(at + ".from", "\"" + tr.from + "\" is not a state");
    if (!layer.State(tr.to)) return fail(at + ".to", "\"" + tr.to + "\" is not a state");
    tr.trigger = t.value("trigger", std::string());
    if (!tr.trigger.empty() && std::find(c.triggers.begin(), c.triggers.end(), tr.trigger) == c.triggers.end())
      return fail(at + ".trigger", "\"" + tr.trigger + "\" is not a listed trigger");
    if (t.contains("when")) {
      if (!t["when"].is_object()) return fail(at + ".when", "must map flags to true or false");
      for (auto& [flag, v] : t["when"].items()) {
        if (!v.is_boolean() || !c.bools.count(flag))
          return fail(at + ".when." + flag, "must be a listed flag set to true or false");
        tr.when.push_back({flag, v.get<bool>()});
      }
    }
    tr.atEnd = t.value("atEnd", false);
    // A transition without a condition would fire on the first step in its state, so it is
    // refused.
    if (tr.trigger.empty() && tr.when.empty() && !tr.atEnd) return fail(at, "needs a trigger, a flag or atEnd");
    layer.transitions.push_back(std::move(tr));
  }
  return true;
}

std::shared_ptr<const AnimatorController> ParseController(const std::string& path, std::string& error) {
  json j;
  if (!ReadJsonFile(path, j, error)) return nullptr;
  auto fail = [&](const std::string& field, const std::string& why) -> std::shared_ptr<const AnimatorController> {
    error = path + ": " + field + ": " + why;
    return nullptr;
  };
  if (!j.is_object()) return fail("controller", "must be an object");
  auto c = std::make_shared<AnimatorController>();
  const json triggers = j.value("triggers", json::array());
  if (!triggers.is_array()) return fail("triggers", "must be a list of names");
  for (auto& t : triggers) {
    if (!t.is_string()) return fail("triggers", "must be a list of names");
    c->triggers.push_back(t.get<std::string>());
  }
  const json bools = j.value("bools", json::object());
  if (!bools.is_object()) return fail("bools", "must map names to true or false");
  for (auto& [name, v] : bools.items()) {
    if (!v.is_boolean()) return fail("bools." + name, "must be true or false");
    c->bools[name] = v.get<bool>();
  }
  const json layers = j.value("layers", json::array());
  if (!layers.is_array()) return fail("layers", "must be a list");
  // States at the top level form a layer named Base, placed ahead of the listed ones. With neither
  // states nor layers this branch also runs, so that ParseLayer reports the missing states.
  if (j.contains("states") || layers.empty()) {
    AnimatorLayer base;
    base.name = "Base";
    if (!ParseLayer(j, path, "", *c, base, error)) return nullptr;
    c->layers.push_back(std::move(base));
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    std::string at = "layers[" + std::to_string(i) + "].";
    if (!layers[i].is_object()) return fail(at, "must be an object");
    AnimatorLayer layer;
    layer.name = layers[i].value("name", "Layer " + std::to_string(i + 1));
    if (!ParseLayer(layers[i], path, at, *c, layer, error)) return nullptr;
    c->layers.push_back(std::move(layer));
  }
  return c;
}

}  // namespace

const AnimatorState* AnimatorLayer::State(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorState* AnimatorController::State(const std::string& name) const {
  for (auto& l : layers)
    if (auto* s = l.State(name)) return s;
  return nullptr;
}

// The cache key is the path text as given, so two spellings of one file are parsed separately. A
// file changed later is not read again, but a failed parse is not stored and the next call tries
// afresh.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path, std::string& error) {
  auto& cache = Cache();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  auto c = ParseController(path, error);
  if (c) cache[path] = c;
  return c;
}

bool LoadAnimationClip(const std::string& path, AnimationClip& out, std::string& error) {
  json j;
  if (!ReadJsonFile(path, j, error)) return false;
  if (!ParseClip(j, path, out, error)) return false;
  out.name = std::filesystem::path(path).stem().string();
  return true;
}

// ---------------------------------------------------------------- the animator

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // Pending triggers are dropped and flags return to the controller's defaults. A null controller
  // leaves the animator without layers.
  controller_ = std::move(controller);
  triggers_.clear();
  bools_ = controller_ ? controller_->bools : std::map<std::string, bool>{};
  layers_.clear();
  if (!controller_) return;
  for (auto& l : controller_->layers) {
    LayerRun run;
    // Points into the controller, which controller_ keeps alive while the runs are in use.
    run.layer = &l;
    layers_.push_back(run);
  }
  // The whole list is built before the first layer is entered, since Enter already raises events,
  // and a listener that asks for a layer then finds it.
  for (auto& run : layers_) Enter(run, run.layer->start);
}

const std::string& Animator::CurrentState() const {
  static const std::string none;
  return layers_.empty() ? none : layers_.front().state;
}

const std::string& Animator::CurrentState(const std::string& layer) const {
  static const std::string none;
  for (auto& run : layers_)
    if (run.layer->name == layer) return run.state;
  return none;
}

bool Animator::Load(const std::string& path) {
  std::string error;
  auto c = AnimatorController::Load(path, error);
  if (!c) {
    Log::Error("Animator on " + Owner()->Name() + ": " + error);
    return false;
  }
  SetController(c);
  return true;
}

bool Animator::Known(const std::vector<std::string>& names, const std::string& n) const {
  return std::find(names.begin(), names.end(), n) != names.end();
}

void Animator::SetTrigger(const std::string& name) {
  if (!controller_) return;
  if (!Known(controller_->triggers, name)) {
    Log::Warning("Animator on " + Owner()->Name() + " has no trigger " + name);
    return;
  }
  // A mark, not a count: setting a trigger twice before it is used has the effect of once. It
  // stays until a transition takes it, ResetTrigger clears it or a controller is set.
  triggers_[name] = 1;
}

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

void Animator::SetBool(const std::string& name, bool value) {
  if (!controller_) return;
  if (!controller_->bools.count(name)) {
    Log::Warning("Animator on " + Owner()->Name() + " has no flag " + name);
    return;
  }
  bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

SceneObject* Animator::Target(const std::string& path) const {
  return path.empty() ? Owner() : Owner()->FindChild(path);
}

namespace {
// Leaves out unchanged when the object or its component is missing, so the caller fills it first;
// Enter passes zeros. Colour lives on the UIGraphic, the other properties on the RectTransform.
void Read(SceneObject* o, AnimProperty p, float out[4]) {
  RectTransform* r = o ? o->GetComponent<RectTransform>() : nullptr;
  UIGraphic* g = o ? o->GetComponent<UIGraphic>() : nullptr;
  switch (p) {
    case AnimProperty::Position: if (r) { out[0] = r->offset.x; out[1] = r->offset.y; } break;
    case AnimProperty::Scale: if (r) { out[0] = r->scale.x; out[1] = r->scale.y; } break;
    case AnimProperty::Rotation: if (r) out[0] = r->rotation; break;
    case AnimProperty::Alpha: if (r) out[0] = r->alpha; break;
    case AnimProperty::Color: if (g) { out[0] = g->color.r; out[1] = g->color.g; out[2] = g->color.b; out[3] = g->color.a; } break;
  }
}

void Write(SceneObject* o, AnimProperty p, const float v[4]) {
  RectTransform* r = o ? o->GetComponent<RectTransform>() : nullptr;
  UIGraphic* g = o ? o->GetComponent<UIGraphic>() : nullptr;
  switch (p) {
    case AnimProperty::Position: if (r) r->offset = {v[0], v[1]}; break;
    case AnimProperty::Scale: if (r) r->scale = {v[0], v[1]}; break;
    case AnimProperty::Rotation: if (r) r->rotation = v[0]; break;
    case AnimProperty::Alpha: if (r) r->alpha = v[0]; break;
    case AnimProperty::Color: if (g) g->color = {v[0], v[1], v[2], v[3]}; break;
  }
}
}  // namespace

// Restarts the state even if it is already the running one. The targets' values have to be
// captured before Apply writes the first pose, otherwise "current" would return the clip's own
// first value.
void Animator::Enter(LayerRun& run, const std::string& state) {
  run.state = state;
  run.time = 0;
  run.entryValues.clear();
  const AnimatorState* s = run.layer->State(state);
  if (s && s->clip) {
    for (auto& track : s->clip->tracks) {
      float v[4] = {0, 0, 0, 0};
      Read(Target(track.target), track.property, v);
      run.entryValues.push_back({v[0], v[1], v[2], v[3]});
    }
    // Events at time 0 are raised here, since Step raises only times greater than the previous
    // one. This happens before the first pose is written.
    for (auto& e : s->clip->events)
      if (e.time <= 0) ClipEvent.Raise(e.name);
  }
  Apply(run);
}

void Animator::Apply(LayerRun& run) {
  const AnimatorState* s = run.layer->State(run.state);
  if (!s || !s->clip) return;
  const AnimationClip& clip = *s->clip;
  // A looping clip wraps: time 2.5 in a length of 2 samples 0.5. Other clips hold at their length,
  // so their last pose is rewritten each frame. The length test keeps fmod away from a zero
  // divisor.
  float t = clip.loop && clip.length > 0 ? std::fmod(run.time, clip.length) : std::min(run.time, clip.length);
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimTrack& track = clip.tracks[i];
    const float* entry = i < run.entryValues.size() ? run.entryValues[i].data() : nullptr;
    auto valueOf = [&](const AnimKey& k) { return k.fromCurrent && entry ? entry : k.value; };
    // Ends as the first key at or after t: 0 means t is not past the first key, size means it is
    // past the last, and in both cases the nearest key's value is used alone.
    size_t k = 0;
    while (k < track.keys.size() && track.keys[k].time < t) ++k;
    float out[4];
    if (k == 0 || k == track.keys.size()) {
      const float* v = valueOf(track.keys[k == 0 ? 0 : k - 1]);
      std::copy(v, v + 4, out);
    } else {
      const AnimKey& a = track.keys[k - 1];
      const AnimKey& b = track.keys[k];
      float span = b.time - a.time;
      // The easing of the key being approached shapes the segment. From 0 at 0 s to 10 at 2 s, t =
      // 1.5 gives a fraction of 0.75, which linear easing turns into 7.5.
      float u = span > 0 ? EaseValue(b.ease, (t - a.time) / span) : 1.0f;
      const float* va = valueOf(a);
      const float* vb = valueOf(b);
      for (int c = 0; c < 4; ++c) out[c] = LerpUnclamped(va[c], vb[c], u);
    }
    Write(Target(track.target), track.property, out);
  }
}

void Animator::Step(LayerRun& run, float dt, std::vector<std::string>& taken) {
  const AnimatorState* s = run.layer->State(run.state);
  float before = run.time;
  // Time keeps growing in a looping clip; Apply wraps its own copy, while the event code below
  // needs the full value to count passes.
  run.time += dt * (s ? s->speed : 1);
  if (s && s->clip) {
    const AnimationClip& clip = *s->clip;
    for (auto& e : clip.events) {
      if (e.time <= 0 && !clip.loop) continue;  // raised on entry
      if (clip.loop && clip.length > 0) {
        // Every pass over the event's time since the last frame.
        for (double cycle = std::floor(before / clip.length); cycle * clip.length <= run.time; cycle += 1) {
          // With length 1, an event at 0.25 and time moving from 0.9 to 2.3, the passes give 0.25,
          // 1.25 and 2.25, and the last two are raised. An event at 0 is skipped in pass 0,
          // because Enter raised it.
          double at = cycle * clip.length + e.time;
          if (at > before && at <= run.time && (e.time > 0 || cycle > 0)) ClipEvent.Raise(e.name);
        }
      } else if (e.time > before && e.time <= run.time) {
        // The span excludes the old time and includes the new one, so an event exactly on a frame
        // is raised once: 0.4 to 0.5 raises 0.5, and 0.5 to 0.6 does not.
        ClipEvent.Raise(e.name);
      }
    }
  }
  // The state's pose at this time is written first, so a clip that ends
  // leaves its last keys in place before the next state starts.
  Apply(run);
  // A state without a clip counts as ended at once, while a looping clip never ends, so atEnd does
  // not fire from it.
  bool ended = !s || !s->clip || (!s->clip->loop && run.time >= s->clip->length);
  // List order is priority: the first transition whose conditions all hold is taken and the rest
  // are not looked at in this step. The new state starts at time 0, so time past the old clip's
  // end is not carried over.
  for (auto& tr : run.layer->transitions) {
    if (tr.from != "*" && tr.from != run.state) continue;
    if (tr.from == "*" && tr.trigger.empty() && tr.to == run.state) continue;  // a held flag would restart it forever
    if (!tr.trigger.empty() && !triggers_.count(tr.trigger)) continue;
    bool flags = true;
    for (auto& [flag, want] : tr.when)
      if (GetBool(flag) != want) flags = false;
    if (!flags || (tr.atEnd && !ended)) continue;
    if (!tr.trigger.empty()) taken.push_back(tr.trigger);
    Enter(run, tr.to);
    return;
  }
}

void Animator::Advance(float dt) {
  std::vector<std::string> taken;
  for (auto& run : layers_) Step(run, dt, taken);
  // Used triggers are removed only after the layers have stepped, so one trigger can move several
  // layers in the same frame. A name listed twice does no harm, as the second erase finds nothing.
  for (auto& t : taken) triggers_.erase(t);
}

void Animator::OnLateUpdate() { Advance(GetEngine().DeltaTime()); }

}  // namespace engine
