// The game installed like a Debian game: `cmake --install` to a prefix of its own,
// then run from there with nothing of the source tree to lean on.
#include <gtest/gtest.h>

#include "TempPath.h"
#include "TestFiles.h"
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Paths.h"

namespace {

namespace fs = std::filesystem;

int Shell(const std::string& cmd) {
  int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// One install per test process, shared by the tests below and removed when the
// process ends: the sanitizer build's program alone is about 100 MB.
struct InstalledCopy {
  std::string prefix;
  InstalledCopy() {
    std::string p = UniqueTempPath("install_prefix");
    fs::remove_all(p);
    std::string cmd = Quote(KAVELI_CMAKE) + " --install " + Quote(KAVELI_BUILD_DIR) + " --prefix " + Quote(p) +
                      " --strip >/dev/null";
    if (Shell(cmd) == 0) prefix = p;
    else fs::remove_all(p);
  }
  ~InstalledCopy() {
    std::error_code ec;
    if (!prefix.empty()) fs::remove_all(prefix, ec);
  }
};

const std::string& Prefix() {
  static const InstalledCopy copy;
  return copy.prefix;
}

TEST(Install, PutsTheGameItsAssetsAndItsDesktopFilesUnderThePrefix) {
  ASSERT_FALSE(Prefix().empty()) << "cmake --install failed";
  for (const char* file : {"bin/kaveli", "share/kaveli/levels/level_001.json", "share/kaveli/fonts/DejaVuSans-Bold.ttf",
                           "share/applications/kaveli.desktop", "share/metainfo/org.kaveli.Kaveli.metainfo.xml",
                           "share/man/man6/kaveli.6", "share/icons/hicolor/64x64/apps/kaveli.png",
                           "share/icons/hicolor/128x128/apps/kaveli.png", "share/icons/hicolor/256x256/apps/kaveli.png",
                           "share/icons/hicolor/scalable/apps/kaveli.svg"})
    EXPECT_TRUE(fs::is_regular_file(fs::path(Prefix()) / file)) << file;
}

TEST(Install, TheInstalledGameWinsLevelOneFromItsOwnAssets) {
  ASSERT_FALSE(Prefix().empty()) << "cmake --install failed";
  // The script is copied out too, so the run reads nothing from the sources.
  std::string work = UniqueTempPath("install_run");
  fs::create_directories(work);
  fs::copy_file(std::string(KAVELI_SOURCE_DIR) + "/tests/fixtures/level_001_solution.json", work + "/solve.json",
                fs::copy_options::overwrite_existing);
  std::string state = work + "/state.json";
  std::string cmd = "cd " + Quote(work) + " && env -u KAVELI_ASSETS " + Quote(Prefix() + "/bin/kaveli") +
                    " --headless --level 1 --input solve.json --state-out state.json >/dev/null 2>&1";
  ASSERT_EQ(Shell(cmd), 0);
  EXPECT_EQ(nlohmann::json::parse(Slurp(state))["won"], true);
}

TEST(Install, AGameWithoutItsAssetsSaysWhereItLookedAndStops) {
  ASSERT_FALSE(Prefix().empty()) << "cmake --install failed";
  std::string share = Prefix() + "/share/kaveli";
  std::string hidden = Prefix() + "/share/kaveli-away";
  fs::rename(share, hidden);
  std::string err = UniqueTempPath("install_err.txt");
  int status = Shell("env -u KAVELI_ASSETS " + Quote(Prefix() + "/bin/kaveli") + " --headless --level 1 2>" + Quote(err));
  fs::rename(hidden, share);
  EXPECT_EQ(status, 1);
  std::string text = Slurp(err);
  EXPECT_NE(text.find(share), std::string::npos) << text;
  // An installed copy never falls back on the source tree it came from.
  EXPECT_EQ(text.find(KAVELI_SOURCE_DIR), std::string::npos) << text;
}

TEST(AssetsDir, TheEnvironmentNamesAFolderOnlyWhenItHoldsTheLevels) {
  std::string mine = UniqueTempPath("assets_env");
  fs::create_directories(mine + "/levels");
  std::ofstream(mine + "/levels/level_001.json") << "{}";
  std::string empty = UniqueTempPath("assets_env_empty");
  fs::create_directories(empty);
  const char* before = std::getenv("KAVELI_ASSETS");
  std::string saved = before ? before : "";

  setenv("KAVELI_ASSETS", mine.c_str(), 1);
  ForgetAssetsDir();
  EXPECT_EQ(AssetsDir(), mine);
  setenv("KAVELI_ASSETS", empty.c_str(), 1);
  ForgetAssetsDir();
  // Still inside its build tree, the program falls back on the source tree.
  EXPECT_EQ(AssetsDir(), std::string(KAVELI_SOURCE_DIR) + "/assets");

  if (before) setenv("KAVELI_ASSETS", saved.c_str(), 1);
  else unsetenv("KAVELI_ASSETS");
  ForgetAssetsDir();
}

}  // namespace

namespace {

// The installed manual page lists every option --help lists and every key the
// game reads, and names the assets folder of the prefix it went to.
TEST(Install, TheManualPageListsEveryOptionAndKeyAndTheInstalledAssetsFolder) {
  ASSERT_FALSE(Prefix().empty()) << "cmake --install failed";
  std::string page = Slurp(Prefix() + "/share/man/man6/kaveli.6");
  ASSERT_FALSE(page.empty());
  std::string help = UniqueTempPath("help.txt");
  ASSERT_EQ(Shell(Quote(KAVELI_BINARY) + " --help >" + Quote(help)), 0);
  std::istringstream lines(Slurp(help));
  std::string line;
  int options = 0;
  while (std::getline(lines, line)) {
    // The option list: "  --name ..." lines before the usage examples.
    if (line.rfind("  --", 0) != 0) continue;
    std::string name = line.substr(2, line.find(' ', 2) - 2);
    std::string roff;  // "--level-file" is written "\-\-level\-file" in the page
    for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find(roff), std::string::npos) << name << " is missing from the manual page";
    ++options;
  }
  EXPECT_GT(options, 10) << "the option list was read";
  for (const char* key : {".B F11", ".B Escape", ".B S\n", ".B D\n"})
    EXPECT_NE(page.find(key), std::string::npos) << key;
  EXPECT_NE(page.find(".I " + Prefix() + "/share/kaveli\n"), std::string::npos) << "the installed assets folder";
  EXPECT_EQ(page.find("@"), std::string::npos) << "every placeholder filled in";
}

// Debian's own validators accept what a desktop lists the game by.
TEST(Install, DesktopEntryAndMetainfoPassDebiansValidators) {
  ASSERT_FALSE(Prefix().empty()) << "cmake --install failed";
  std::string out = UniqueTempPath("validate.txt");
  EXPECT_EQ(Shell("desktop-file-validate " + Quote(Prefix() + "/share/applications/kaveli.desktop") + " >" +
                  Quote(out) + " 2>&1"),
            0)
      << Slurp(out);
  EXPECT_EQ(Shell("appstreamcli validate --no-net " + Quote(Prefix() + "/share/metainfo/org.kaveli.Kaveli.metainfo.xml") +
                  " >" + Quote(out) + " 2>&1"),
            0)
      << Slurp(out);
}

}  // namespace
