// The examples of README.md and docs/headless.md run as written: every command
// line that uses a script of docs/examples/ works from the source folder, and
// each state file shown in docs/headless.md is what its command writes.
#include <gtest/gtest.h>

#include <sys/wait.h>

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
#include "app/InputScript.h"
#include "app/Paths.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string Source(const std::string& relative) { return std::string(KAVELI_SOURCE_DIR) + "/" + relative; }

// Words of a command line; "double quotes" hold a word with spaces.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::string w;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) out.push_back(w);
      w.clear();
      any = false;
    } else {
      w += c;
      any = true;
    }
  }
  if (any) out.push_back(w);
  return out;
}

struct RunResult {
  int status = -1;
  std::string err;
  Json state;  // null without --state-out
  std::string screenshot;
};

// Runs a documented command line from the source folder, with the binary
// under test and every file it writes (and its data folder) in a temp folder.
RunResult RunDocumented(const std::string& line, const std::string& tag) {
  std::vector<std::string> words = Words(line);
  std::string dir = UniqueTempPath("examples_" + tag);
  fs::remove_all(dir);
  fs::create_directories(dir);
  RunResult r;
  std::string statePath;
  std::string cmd = "cd '" + std::string(KAVELI_SOURCE_DIR) + "' && '" + KAVELI_BINARY + "'";
  for (size_t i = 1; i < words.size(); ++i) {
    std::string w = words[i];
    if (i > 1 && words[i - 1] == "--state-out") w = statePath = dir + "/state.json";
    if (i > 1 && words[i - 1] == "--screenshot") w = r.screenshot = dir + "/shot.png";
    if (i > 1 && words[i - 1] == "--data-dir") w = dir + "/data";
    cmd += " '" + w + "'";
  }
  cmd += " >/dev/null 2>'" + dir + "/stderr.txt'";
  int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = Slurp(dir + "/stderr.txt");
  if (!statePath.empty() && fs::exists(statePath)) r.state = Json::parse(Slurp(statePath));
  return r;
}

// Command lines in the plain code blocks of a document that run kaveli headless.
std::vector<std::string> HeadlessLines(const std::string& doc) {
  std::vector<std::string> out;
  std::istringstream in(Slurp(Source(doc)));
  bool open = false, plain = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) {
      plain = !open && line == "```";
      open = !open;
      continue;
    }
    if (!plain) continue;
    std::vector<std::string> w = Words(line);
    // Usage lines ("[--frames N]", "F | N") are not examples.
    bool usage = line.find('[') != std::string::npos || line.find('|') != std::string::npos;
    if (!usage && w.size() > 1 && (w[0] == "kaveli" || w[0] == "build/release/kaveli") && w[1] == "--headless")
      out.push_back(line);
  }
  return out;
}

// Every field the document shows is in the real state with the same value;
// the real one may carry more. "..." stands for fields shown elsewhere.
void ExpectShown(const Json& shown, const Json& real, const std::string& path) {
  if (shown.is_object()) {
    ASSERT_TRUE(real.is_object()) << path;
    for (auto it = shown.begin(); it != shown.end(); ++it) {
      if (it.key() == "...") continue;
      ASSERT_TRUE(real.contains(it.key())) << path << "." << it.key();
      ExpectShown(*it, real[it.key()], path + "." + it.key());
    }
  } else if (shown.is_array()) {
    ASSERT_TRUE(real.is_array()) << path;
    ASSERT_EQ(shown.size(), real.size()) << path << ": real " << real.dump();
    for (size_t i = 0; i < shown.size(); ++i) ExpectShown(shown[i], real[i], path + "[" + std::to_string(i) + "]");
  } else if (shown.is_number()) {
    ASSERT_TRUE(real.is_number()) << path;
    EXPECT_NEAR(shown.get<double>(), real.get<double>(), 1e-4 * (1 + std::fabs(real.get<double>()))) << path;
  } else {
    EXPECT_EQ(shown, real) << path;
  }
}

TEST(Examples, EveryExampleScriptIsValidAndUsedByTheDocs) {
  std::string docs = Slurp(Source("README.md")) + Slurp(Source("docs/headless.md"));
  int scripts = 0;
  for (const auto& entry : fs::directory_iterator(Source("docs/examples"))) {
    SCOPED_TRACE(entry.path().string());
    InputScript script;
    std::string error;
    EXPECT_TRUE(LoadInputScript(entry.path().string(), script, error)) << error;
    EXPECT_NE(docs.find("docs/examples/" + entry.path().filename().string()), std::string::npos);
    ++scripts;
  }
  EXPECT_GT(scripts, 0);
}

TEST(Examples, DocumentedHeadlessLinesRun) {
  int ran = 0;
  for (const char* doc : {"README.md", "docs/headless.md"}) {
    for (const std::string& line : HeadlessLines(doc)) {
      SCOPED_TRACE(std::string(doc) + ": " + line);
      RunResult r = RunDocumented(line, "line" + std::to_string(ran++));
      ASSERT_EQ(r.status, 0) << r.err;
      if (!r.screenshot.empty()) {
        EXPECT_TRUE(fs::exists(r.screenshot));
      }
      if (r.state.is_null()) continue;
      if (line.find("menu_pick.json") != std::string::npos) {
        // The first button of the page shown after one swipe: level 1, or 13 with more than 12 levels.
        EXPECT_EQ(r.state["level"], ShippedLevelCount() > 12 ? 13 : 1) << "the swipe turned one page";
        EXPECT_TRUE(r.state["menuState"].is_null()) << "the menu was left";
      } else if (line.find("menu_back.json") != std::string::npos) {
        // Level 14, then the game canvas's back button: the menu again, with no canvas over it.
        EXPECT_EQ(r.state["menuState"], "MainMenu");
        EXPECT_EQ(r.state["level"], 0);
        for (const auto& w : r.state["ui"]) EXPECT_NE(w["name"], "BackButton");
      } else if (line.find("two_levels.json") != std::string::npos) {
        EXPECT_EQ(r.state["level"], 3);
        EXPECT_EQ(r.state["keys"]["Levels_Completed"], 2);
      } else if (line.find("docs/examples/") != std::string::npos) {
        EXPECT_EQ(r.state["won"], true);
      }
      if (line.find("--log-search") != std::string::npos) {
        bool chain = false;
        for (const auto& l : r.state["log"]) chain = chain || l["text"] == "A";
        EXPECT_TRUE(chain) << "the search's chain is logged";
      }
    }
  }
  EXPECT_GE(ran, 5);
}

// Each ```json block of docs/headless.md that follows a `kaveli --headless ...`
// command is the state file that command writes.
TEST(Examples, StateFilesInTheContractComeFromRealRuns) {
  std::string doc = Slurp(Source("docs/headless.md"));
  int checked = 0;
  size_t from = 0;
  for (size_t open; (open = doc.find("```json\n", from)) != std::string::npos;) {
    size_t body = open + 8, close = doc.find("```", body);
    ASSERT_NE(close, std::string::npos);
    size_t prevBlock = doc.rfind("```", open - 1);
    size_t textStart = prevBlock == std::string::npos ? 0 : prevBlock + 3;
    std::string before = doc.substr(textStart, open - textStart);
    from = close + 3;
    size_t cmd = before.rfind("`kaveli --headless");
    if (cmd == std::string::npos) continue;
    std::string line = before.substr(cmd + 1, before.find('`', cmd + 1) - cmd - 1);
    for (char& c : line)
      if (c == '\n') c = ' ';
    SCOPED_TRACE(line);
    RunResult r = RunDocumented(line, "state" + std::to_string(checked));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.state.is_null());
    ExpectShown(Json::parse(doc.substr(body, close - body)), r.state, "state");
    ++checked;
  }
  EXPECT_EQ(checked, 2) << "the level example and the whole-game example";
}

}  // namespace
