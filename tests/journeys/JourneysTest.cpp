// Whole-game journeys: every *.json in this folder is played by the real
// program, headless, from a fresh data folder of its own, and its expectations
// are checked on the state file and the snapshots each run wrote. The format
// is in README.md beside this file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempPath.h"
#include "TestFiles.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

fs::path JourneyDir() { return fs::path(KAVELI_SOURCE_DIR) / "tests" / "journeys"; }

// Gives bare file names, which serve both as the test parameter and, through TestName, as the
// test's name. They are sorted because a directory iterator promises no order, so the tests would
// otherwise run in a different order from one machine to the next.
std::vector<std::string> JourneyFiles() {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(JourneyDir()))
    if (e.path().extension() == ".json") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

// ---- paths into a state file ----------------------------------------------
//
// "keys.LastPlayedLevel", "ui[name=Home].alpha", "ui[name=Home][touchable=true]",
// "carousel.x", "openPanels[0]", "ui[*].name": each segment is a key, then any
// number of [N] (an index), [*] (every element) or [field=value] (the elements
// whose field is that string, or whose field's JSON text is value) selectors.
// The first selector opens the array; later ones narrow its picks, so
// "ui[name=Home][1]" is the second widget named Home.

struct Selector {
  enum class Kind { Index, All, Field } kind = Kind::All;
  // Read for Kind::Index alone, as field and value are for Kind::Field alone. The value stays text
  // even when it looks like a number or a boolean; FieldMatches compares it as text.
  size_t index = 0;
  std::string field, value;
};

struct Segment {
  std::string key;
  std::vector<Selector> selectors;
};

// Cuts a path into segments in one pass. "ui[name=Home][1].alpha" gives two: key "ui" with a Field
// and an Index selector, then key "alpha" with none. An empty path gives no segments and is no
// error; Resolve then returns the root itself. After a false return, out may hold the segments
// read so far.
bool ParsePath(const std::string& path, std::vector<Segment>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < path.size()) {
    Segment s;
    while (i < path.size() && path[i] != '.' && path[i] != '[') s.key += path[i++];
    while (i < path.size() && path[i] == '[') {
      // The selector ends at the first ], so a value cannot contain one. Dots inside the brackets
      // are fine, as the key scan never sees them: [alpha=0.0] stays one selector.
      size_t close = path.find(']', i);
      if (close == std::string::npos) {
        error = "unclosed [ in " + path;
        return false;
      }
      std::string inner = path.substr(i + 1, close - i - 1);
      Selector sel;
      // Splits at the first =, so a value may contain more of them.
      size_t eq = inner.find('=');
      if (inner == "*") {
        sel.kind = Selector::Kind::All;
      } else if (eq != std::string::npos) {
        sel.kind = Selector::Kind::Field;
        sel.field = inner.substr(0, eq);
        sel.value = inner.substr(eq + 1);
      } else if (!inner.empty() && std::all_of(inner.begin(), inner.end(), ::isdigit)) {
        // Digits only, so stoul never meets a sign or a letter. The emptiness test is needed
        // because all_of is true for an empty range, and [] would pass as a number.
        sel.kind = Selector::Kind::Index;
        sel.index = std::stoul(inner);
      } else {
        error = "bad selector [" + inner + "] in " + path;
        return false;
      }
      s.selectors.push_back(sel);
      i = close + 1;
    }
    out.push_back(s);
    if (i < path.size()) {
      // Only text straight after a ] gets here, as in "ui[0]alpha": the key scan stops at nothing
      // but a dot or a bracket, and the loop above has taken the brackets.
      if (path[i] != '.') {
        error = "expected . in " + path;
        return false;
      }
      ++i;
    }
  }
  return true;
}

// A value that is no string is compared by its JSON text, so the number 0.0 matches [alpha=0.0]
// but not [alpha=0], and true matches [touchable=true]. The string "2" and the number 2 both match
// [text=2].
bool FieldMatches(const Json& element, const Selector& sel) {
  if (!element.is_object() || !element.contains(sel.field)) return false;
  const Json& v = element[sel.field];
  return v.is_string() ? v.get<std::string>() == sel.value : v.dump() == sel.value;
}

// Every value the path reaches (none when a key is missing or no element matches).
std::vector<const Json*> Resolve(const Json& root, const std::vector<Segment>& path) {
  // The pointers lead into root, which must outlive the result; nothing is copied.
  std::vector<const Json*> at{&root};
  for (const Segment& s : path) {
    std::vector<const Json*> next;
    for (const Json* j : at) {
      // An empty key stays where it is, so a path may start with a selector when the root itself
      // is an array.
      if (s.key.empty()) next.push_back(j);
      else if (j->is_object() && j->contains(s.key)) next.push_back(&(*j)[s.key]);
    }
    // The first selector opens the arrays reached; the next ones narrow what it picked.
    for (size_t k = 0; k < s.selectors.size(); ++k) {
      const Selector& sel = s.selectors[k];
      std::vector<const Json*> elements;
      // Values that are not arrays drop out here, and the elements of several arrays join into one
      // list, so an index counts across all of them. A segment without selectors skips this loop
      // and keeps its array whole, which is how "openPanels" can be compared with [].
      if (k == 0) {
        for (const Json* j : next)
          if (j->is_array())
            for (const Json& e : *j) elements.push_back(&e);
      } else {
        elements = next;
      }
      std::vector<const Json*> picked;
      if (sel.kind == Selector::Kind::Index) {
        // An index past the end picks nothing and is no error; the expectation then decides
        // whether that is a failure.
        if (sel.index < elements.size()) picked.push_back(elements[sel.index]);
      } else {
        for (const Json* e : elements)
          if (sel.kind == Selector::Kind::All || FieldMatches(*e, sel)) picked.push_back(e);
      }
      next = picked;
    }
    at = next;
  }
  return at;
}

// ---- expectations ----------------------------------------------------------

std::string Short(const Json& j) {
  std::string s = j.dump();
  return s.size() > 300 ? s.substr(0, 300) + "..." : s;
}

// Checks one expectation on a state; empty when it holds, else what went wrong.
std::string Check(const Json& state, const Json& e) {
  std::vector<Segment> path;
  std::string error;
  if (!ParsePath(e.value("path", std::string()), path, error)) return error;
  std::vector<const Json*> found = Resolve(state, path);
  // A right count does not end the check: "count" can stand beside value checks, which are then
  // tried as well.
  if (e.contains("count")) {
    size_t want = e["count"].get<size_t>();
    if (found.size() != want)
      return "matches " + std::to_string(found.size()) + " values, not " + std::to_string(want);
  }
  // "none" settles the expectation, so value checks beside it are not looked at. "none": false
  // counts as not given.
  if (e.value("none", false)) {
    if (!found.empty()) return "should match nothing, but matches " + Short(*found[0]);
    return {};
  }
  bool valueCheck = e.contains("is") || e.contains("isNot") || e.contains("near") || e.contains("min") ||
                    e.contains("max") || e.contains("has");
  // An expectation without a known check fails, so a misspelled check name standing alone cannot
  // pass unnoticed.
  if (!valueCheck) return e.contains("count") ? std::string() : "names no check (is, isNot, near, min, max, has, none, count)";
  // Without this the loop below would have nothing to test and a path that reaches nothing would
  // pass.
  if (found.empty()) return "matches nothing";
  // Every value reached must hold, and the first that does not is the one reported.
  for (const Json* v : found) {
    if (e.contains("is") && *v != e["is"]) return "is " + Short(*v) + ", not " + Short(e["is"]);
    if (e.contains("isNot") && *v == e["isNot"]) return "is " + Short(*v);
    if (e.contains("has")) {
      // In an array "has" looks for an equal element, in a string for a substring; on any other
      // value it fails.
      bool has = v->is_array() ? std::find(v->begin(), v->end(), e["has"]) != v->end()
                 : v->is_string() && e["has"].is_string()
                     ? v->get<std::string>().find(e["has"].get<std::string>()) != std::string::npos
                     : false;
      if (!has) return Short(*v) + " does not hold " + Short(e["has"]);
    }
    if (e.contains("near") || e.contains("min") || e.contains("max")) {
      // Tested before get<double>, which throws on a string, an array or null.
      if (!v->is_number()) return "is " + Short(*v) + ", not a number";
      double x = v->get<double>();
      // All three bounds are inclusive. With "near" 1.0 and the default 0.01, a value of 0.3 is
      // 0.7 away and fails.
      if (e.contains("near") && std::fabs(x - e["near"].get<double>()) > e.value("within", 0.01))
        return "is " + Short(*v) + ", not within " + Short(e.value("within", Json(0.01))) + " of " + Short(e["near"]);
      if (e.contains("min") && x < e["min"].get<double>()) return "is " + Short(*v) + ", below " + Short(e["min"]);
      if (e.contains("max") && x > e["max"].get<double>()) return "is " + Short(*v) + ", above " + Short(e["max"]);
    }
  }
  return {};
}

// ---- running a journey -----------------------------------------------------

std::string Arg(const Json& a) { return a.is_string() ? a.get<std::string>() : a.dump(); }

class Journey : public testing::TestWithParam<std::string> {};

TEST_P(Journey, PlaysAsExpected) {
  const std::string file = GetParam();
  Json journey;
  ASSERT_NO_THROW(journey = Json::parse(Slurp((JourneyDir() / file).string()))) << file;
  ASSERT_TRUE(journey.contains("journey") && journey["journey"].is_string()) << file << ": says what it plays";
  ASSERT_TRUE(journey.contains("runs") && journey["runs"].is_array() && !journey["runs"].empty()) << file;
  SCOPED_TRACE(file + ": " + journey["journey"].get<std::string>());

  // One data folder for all the runs of a journey: a later run starts where the last one stopped.
  const fs::path dir = UniqueTempPath("journey_" + fs::path(file).stem().string());
  // Clears whatever an earlier run left under this name, so the first run starts with an empty
  // data folder.
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  // Decides at the end whether the folder is kept. Each ADD_FAILURE below must set it too, or the
  // files needed to study the failure are deleted.
  bool failed = false;
  for (size_t r = 0; r < journey["runs"].size(); ++r) {
    const Json& run = journey["runs"][r];
    SCOPED_TRACE("run " + std::to_string(r + 1));
    const std::string stem = "run" + std::to_string(r + 1);
    const fs::path script = dir / (stem + ".input.json");
    const fs::path state = dir / (stem + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program is started to read it.
    std::ofstream(script) << Json{{"events", run.value("events", Json::array())}}.dump(1);
    std::string cmd = Quote(KAVELI_BINARY) + " --headless --data-dir " + Quote((dir / "data").string()) + " --input " +
                      Quote(script.string()) + " --state-out " + Quote(state.string());
    if (run.contains("frames")) cmd += " --frames " + Arg(run["frames"]);
    for (const Json& a : run.value("args", Json::array())) cmd += " " + Quote(Arg(a));
    const fs::path err = dir / (stem + ".stderr.txt");
    int raw = std::system((cmd + " >/dev/null 2>" + Quote(err.string())).c_str());
    // system() returns a wait status, not an exit code. If the shell did not exit normally the
    // status becomes -1, which fails the assertion below.
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Fatal, unlike a failed expectation: later runs build on the data this one leaves. Returning
    // here also skips the cleanup, so the folder stays.
    ASSERT_EQ(status, 0) << cmd << "\n" << Slurp(err.string());
    for (const Json& e : run.value("expect", Json::array())) {
      std::string at = e.value("at", std::string("end"));
      // In the second run, "at": "menu" reads run2.menu.json, while "end" or no "at" reads
      // run2.json, the file named by --state-out.
      fs::path f = at == "end" ? state : dir / (stem + "." + at + ".json");
      Json s;
      try {
        s = Json::parse(Slurp(f.string()));
      } catch (const std::exception&) {
        ADD_FAILURE() << f << ": no state written (is \"" << at << "\" a snapshot of this run?)";
        failed = true;
        // The remaining expectations are still checked, so one missing snapshot does not hide
        // other failures.
        continue;
      }
      std::string why = Check(s, e);
      if (!why.empty()) {
        failed = true;
        ADD_FAILURE() << "at " << at << " (frame " << s.value("frame", -1) << "): " << e.value("path", "")
                      << ": " << why << (e.contains("why") ? "\n  " + e["why"].get<std::string>() : "");
      }
    }
  }
  if (failed) std::cerr << "  the runs' scripts, states and snapshots are kept in " << dir << "\n";
  else fs::remove_all(dir);
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, so "first-win.json"
// becomes first_win. Names must also be unique: two files that differ only in punctuation would
// collide.
std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string n = fs::path(info.param).stem().string();
  // The cast below matters because isalnum is undefined for negative values, which a plain char
  // can hold for non-ASCII bytes.
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

// The folder is listed when the tests are registered, so a new journey file becomes a test of its
// own without a change here.
INSTANTIATE_TEST_SUITE_P(Journeys, Journey, testing::ValuesIn(JourneyFiles()), TestName);

// The checker itself, on a small state, so a journey's expectations mean what they say.
TEST(JourneyChecks, PathsAndChecksReadTheStateAsDocumented) {
  // The two widgets named Home differ in alpha and touchable, so the cases can tell "every match"
  // from "one match" and show a second selector narrowing the first.
  Json s = Json::parse(R"({"keys": {"LastPlayedLevel": 3}, "openPanels": [],
    "ui": [{"name": "Home", "alpha": 1.0, "touchable": true}, {"name": "Home", "alpha": 0.3, "touchable": false},
           {"name": "Level2", "text": "2", "alpha": 0.0, "touchable": true}]})");
  struct Case {
    const char* expect;
    bool holds;
  } cases[] = {
      {R"({"path": "keys.LastPlayedLevel", "is": 3})", true},
      {R"({"path": "keys.LastPlayedLevel", "is": 4})", false},
      {R"({"path": "keys.Missing", "is": 3})", false},
      {R"({"path": "ui[name=Home].alpha", "near": 1.0})", false},  // every match must hold
      {R"({"path": "ui[name=Home][touchable=true].alpha", "near": 1.0})", true},
      {R"({"path": "ui[name=Home]", "count": 2})", true},
      {R"({"path": "ui[name=Level2][alpha=0.0][touchable=true]", "none": true})", false},
      {R"({"path": "ui[name=Level3]", "none": true})", true},
      {R"({"path": "ui[1].alpha", "max": 0.5})", true},
      {R"({"path": "ui[name=Home][1].alpha", "max": 0.5})", true},
      {R"({"path": "ui[*].alpha", "min": 0.1})", false},
      {R"({"path": "ui[*].name", "isNot": "Quit"})", true},
      {R"({"path": "openPanels", "is": []})", true},
      {R"({"path": "ui[name=Level2].text", "has": "2"})", true},
      {R"({"path": "keys.LastPlayedLevel"})", false},  // no check named
  };
  // Compares only whether Check found a fault, not its wording. For "ui[*].alpha" with "min" 0.1
  // the values are 1.0, 0.3 and 0.0; the last is too low, so the case expects false.
  for (const Case& c : cases) EXPECT_EQ(Check(s, Json::parse(c.expect)).empty(), c.holds) << c.expect;
}

}  // namespace
