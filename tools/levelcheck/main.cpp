// levelcheck: checks level files by the game's rules (the solver; no scene is
// built) and prints each level's difficulty figures. Exit status 1 when any level fails.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ContactSheet.h"
#include "app/LevelCheck.h"
#include "levels/SolverBoard.h"
#include "engine/Log.h"
#include "levels/LevelFile.h"
#include "levels/LevelSolution.h"
#include "engine/ShortestDecimal.h"
#include "solver/Solver.h"

namespace {

// This text is a printf format, not plain text: each print passes kLevelSearchNodeBudget for its
// one %lld, and a literal percent sign added here must be doubled.
const char* kUsage =
    "usage: levelcheck [--budget NODES] [--table | --hints | --solutions | --json | --sheet OUT.png] FILE_OR_FOLDER...\n"
    "  Checks each level file (a folder: every level_NNN.json in it) with the\n"
    "  solver, no scene built, and any two with the same peg layout; prints per\n"
    "  level the search's node count, the solution's wraps and rope length.\n"
    "  --budget NODES  search nodes a level may need (default %lld, about 1 s)\n"
    "  --table         print the figures as a Markdown table\n"
    "  --hints         print the par order's rope pieces (the shortest winning\n"
    "                  order; the first solution's where the solver could not\n"
    "                  weigh them all) as a \"hints\" array\n"
    "  --solutions     print, as JSON, each level with the search's first solution\n"
    "                  (pegs, windings, rope pieces, node count), checking nothing\n"
    "  --json          print one JSON array, one object per level file, with the\n"
    "                  solver's answer: file, solvable, nodes, ms, par, difficulty,\n"
    "                  needsReverse, solutions, pegs, teaches\n"
    "                  (tools/levelcheck/README.md); nothing else is checked\n"
    "  --write-par     write the solver's par (least winning rope length) into\n"
    "                  each level file as \"par\", keeping the file's layout\n"
    "  --sheet OUT.png  draw every level small and numbered in a grid (10 a row)\n"
    "                  to OUT.png, as the game shows it at level start; checks nothing\n";

// stat follows symbolic links, so a link to a folder counts as a folder. A path that does not
// exist gives false, and main then keeps it as a file name.
bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Looks at the folder's own entries only, not at subfolders. A folder that cannot be opened gives
// the same empty list as one without level files.
std::vector<std::string> LevelFilesIn(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      // The length test comes first because substr(9) throws on a name shorter than nine
      // characters. Fourteen is 6 for "level_", 3 for the number and 5 for ".json".
      if (n.size() == 14 && n.rfind("level_", 0) == 0 && n.substr(9) == ".json") out.push_back(folder + "/" + n);
    }
    closedir(d);
  }
  // readdir promises no order. With a fixed three-character number, sorting by name is also
  // sorting by number, so output and sheet follow the levels.
  std::sort(out.begin(), out.end());
  return out;
}

/// The number a level file carries (level_012.json: 12), else its place in the list.
int LevelNumber(const std::string& file, size_t index) {
  std::string base = BaseName(file);
  // The search for a non-digit starts at 6 and must stop at 9, the dot: level_012.json passes,
  // while level_01a.json stops at 8 and falls back to its place in the list.
  if (base.size() == 14 && base.rfind("level_", 0) == 0 && base.substr(9) == ".json" &&
      base.find_first_not_of("0123456789", 6) == 9)
    return std::atoi(base.substr(6, 3).c_str());
  return static_cast<int>(index + 1);
}

// All or nothing: the first file that does not load ends the run with status 1, before any drawing
// starts.
int DrawSheet(const std::vector<std::string>& files, const std::string& out) {
  std::vector<SheetLevel> levels;
  for (size_t i = 0; i < files.size(); ++i) {
    SheetLevel l;
    std::string error;
    if (!LoadLevelFile(files[i], l.level, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    l.number = LevelNumber(files[i], i);
    levels.push_back(std::move(l));
  }
  std::string error;
  if (!WriteContactSheet(levels, out, error)) {
    std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
    return 1;
  }
  // The drawing itself is done by now; the layout is worked out from the level count just to
  // report the size.
  SheetLayout layout = SheetLayoutFor(levels.size());
  std::printf("%s: %zu levels, %d x %d pixels\n", out.c_str(), levels.size(), layout.width, layout.height);
  return 0;
}

/// Each level with the solution the search finds first, as the search's golden
/// fixture holds them (tests/fixtures/search_solutions.json).
int PrintSolutions(const std::vector<std::string>& files, long long budget) {
  using Json = nlohmann::ordered_json;
  // A float stored directly in this JSON type widens to double, and 0.1f would print as
  // 0.10000000149011612, so coordinates pass through ShortestDecimal first.
  auto point = [](engine::Vec2 p) { return Json::array({ShortestDecimal(p.x), ShortestDecimal(p.y)}); };
  // Entries are collected before anything is printed, so a file that fails to load leaves standard
  // output empty instead of holding half a document.
  std::vector<Json> levels;
  for (const std::string& f : files) {
    LevelData level;
    std::string error;
    if (!LoadLevelFile(f, level, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    LevelSolution r = SolveLevel(level, budget);
    Json chain = Json::array();
    // chain, clockwise and pieces run in parallel: index k is the same wrap in all three, and each
    // must be at least as long as chain.
    for (size_t k = 0; k < r.chain.size(); ++k)
      chain.push_back({{"peg", r.chain[k]},
                       {"clockwise", static_cast<bool>(r.clockwise[k])},
                       {"piece", Json::array({point(r.pieces[k][0]), point(r.pieces[k][1])})}});
    Json entry;
    entry["file"] = BaseName(f);
    entry["won"] = r.won;
    entry["nodes"] = r.nodes;
    entry["chain"] = chain;
    // The search reads only the camera, the pegs and the walls.
    Json board = Json::parse(LevelToJson(level));
    // Erasing a key the object does not have does nothing, so levels without these entries need no
    // test.
    for (const char* unused : {"hints", "achievements", "tutorials"}) board.erase(unused);
    entry["level"] = board;
    levels.push_back(entry);
  }
  // One level a line, so a change to the fixture reads as the levels it touches.
  std::printf("{\"levels\": [\n");
  // dump() without an indent puts no line break in its output, which keeps each level on one line.
  // JSON allows no comma after the last element, hence the test on i.
  for (size_t i = 0; i < levels.size(); ++i) std::printf("%s%s\n", levels[i].dump().c_str(), i + 1 < levels.size() ? "," : "");
  std::printf("]}\n");
  return 0;
}

/// The solver's answer for each level file, as one JSON array (README.md).
int PrintJson(const std::vector<std::string>& files, long long budget) {
  using Json = nlohmann::ordered_json;
  // Counts files that do not load and levels without a win. They affect only the exit status; the
  // array is still printed to its end.
  int failed = 0;
  std::printf("[\n");
  for (size_t i = 0; i < files.size(); ++i) {
    Json entry;
    entry["file"] = BaseName(files[i]);
    LevelData level;
    std::string error;
    // A file that does not load still gets an object, with just "file" and "error", so the array
    // matches the input list one for one.
    if (!LoadLevelFile(files[i], level, error)) {
      entry["error"] = error;
      ++failed;
    } else {
      solver::Board board = SolverBoardOf(level);
      solver::Limits limits;
      limits.nodeBudget = budget;
      // The clock brackets the solver alone, leaving out loading and board conversion. A steady
      // clock cannot jump when the system time is set.
      auto t0 = std::chrono::steady_clock::now();
      solver::Result r = solver::Solve(board, limits);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      Json order = Json::array();
      // A step holds an index into board.pegs; the output gives the peg's name instead, so it can
      // be read without the board.
      for (const solver::Step& s : r.solution) order.push_back({{"peg", board.pegs[static_cast<size_t>(s.peg)].name}, {"clockwise", s.clockwise}});
      // Three answers: true for a win, false when the verdict is None, null for any other verdict.
      // Each branch is wrapped in Json because a bool and nullptr share no type.
      entry["solvable"] = r.verdict == solver::Verdict::Won ? Json(true) : r.verdict == solver::Verdict::None ? Json(false) : Json(nullptr);
      entry["verdict"] = solver::VerdictName(r.verdict);
      entry["nodes"] = r.nodes;
      // Rounded to thousandths: 12.34567 becomes 12346 / 1000, so 12.346.
      entry["ms"] = ShortestDecimal(static_cast<float>(std::round(ms * 1000) / 1000));
      entry["par"] = ShortestDecimal(std::round(r.par * 1000) / 1000);
      entry["difficulty"] = ShortestDecimal(std::round(r.difficulty * 100) / 100);
      entry["needsReverse"] = r.needsReverse;
      entry["solutions"] = r.solutions;
      entry["solutionsCapped"] = r.solutionsCapped;
      entry["analysed"] = r.analysed;
      entry["order"] = order;
      entry["pegs"] = level.circles.size();
      entry["teaches"] = level.teaches;
      // An undecided search counts as a failure just as an unsolvable level does.
      if (r.verdict != solver::Verdict::Won) ++failed;
    }
    std::printf("%s%s\n", entry.dump().c_str(), i + 1 < files.size() ? "," : "");
  }
  std::printf("]\n");
  return failed ? 1 : 0;
}

/// Sets the top-level "par" of a level file's text to the solver's, editing only
/// that line, so a hand-laid file keeps its layout. Returns false with a message.
bool WritePar(const std::string& file, std::string& message) {
  LevelData level;
  std::string error;
  if (!LoadLevelFile(file, level, error)) {
    message = error;
    return false;
  }
  solver::Result r = solver::Solve(SolverBoardOf(level));
  // A win alone is not enough: the result must also be marked analysed before its par goes into a
  // file.
  if (r.verdict != solver::Verdict::Won || !r.analysed) {
    message = BaseName(file) + ": the solver finds no exact par (" + solver::VerdictName(r.verdict) + ")";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The same rounding as in PrintJson, so the stored par and the "par" of --json agree to the
  // thousandth.
  std::string value = nlohmann::json(ShortestDecimal(std::round(r.par * 1000) / 1000)).dump();
  // The line carries its own comma and line break, so another key has to follow it in the file.
  std::string line = "  \"par\": " + value + ",\n";
  // The line break and exactly two spaces in the pattern tie the match to a key that starts its
  // own line at top-level indent; a deeper nested "par" is not touched.
  size_t at = text.find("\n  \"par\":");
  if (at != std::string::npos) {
    // The old line runs from at + 1 through its line break at end, which is end - at characters.
    // With at 10 and end 24, the 14 characters from 11 to 24 are replaced.
    size_t end = text.find('\n', at + 1);
    text.replace(at + 1, end - at, line);
  } else {
    size_t circles = text.find("\n  \"circles\"");
    if (circles == std::string::npos) {
      message = BaseName(file) + ": no top-level \"circles\" line to put par before";
      return false;
    }
    text.insert(circles + 1, line);
  }
  LevelData check;
  // The edited text must parse as a level before anything is written to disk; the parsed copy
  // itself is not used.
  if (!ParseLevelText(text, BaseName(file), check, error)) {
    message = error;
    return false;
  }
  // The temporary file lies beside the target, so the rename stays within one folder and swaps the
  // file in one step. Until then the level file is unchanged.
  std::string tmp = file + ".tmp";
  {
    // The enclosing block ends the stream's life, flushing and closing it, before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      message = BaseName(file) + ": cannot be written";
      return false;
    }
  }
  if (std::rename(tmp.c_str(), file.c_str()) != 0) {
    std::remove(tmp.c_str());
    message = BaseName(file) + ": cannot be replaced";
    return false;
  }
  message = BaseName(file) + ": par " + value;
  return true;
}

}  // namespace

// Exit status is 0 for success, 1 for a failing level, file or folder, and 2 for a wrong command
// line. Options may stand before or after the files, since no mode runs until all arguments are
// read. If several modes are given, the order of the tests below decides: --write-par,
// --solutions, --json, --sheet, then the plain check, which --table and --hints only extend.
int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  LevelCheckOptions options;
  bool table = false, hints = false, solutions = false, json = false, writePar = false;
  std::string sheet;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf(kUsage, kLevelSearchNodeBudget);
      return 0;
    } else if (a == "--hints") {
      hints = true;
    } else if (a == "--sheet") {
      // A value starting with a dash is taken as a forgotten file name, so "--sheet --json" is
      // refused instead of drawing to a file called --json.
      if (i + 1 >= argc || argv[i + 1][0] == '\0' || argv[i + 1][0] == '-') {
        std::fprintf(stderr, "levelcheck: --sheet needs the PNG file to write\n");
        return 2;
      }
      sheet = argv[++i];
    } else if (a == "--write-par") {
      writePar = true;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--solutions") {
      solutions = true;
    } else if (a == "--table") {
      table = true;
    } else if (a == "--budget") {
      char* end = nullptr;
      long long n = i + 1 < argc ? std::strtoll(argv[i + 1], &end, 10) : 0;
      // The argc test must come first, as end is still null when no value follows. "12k" leaves
      // end at the k and is refused; an empty value gives 0 and is refused by n <= 0.
      if (i + 1 >= argc || *end != '\0' || n <= 0) {
        std::fprintf(stderr, "levelcheck: --budget needs a positive whole number of nodes\n");
        return 2;
      }
      options.searchNodeBudget = n;
      ++i;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "levelcheck: unknown option %s\n", a.c_str());
      std::fprintf(stderr, kUsage, kLevelSearchNodeBudget);
      return 2;
    } else if (IsFolder(a)) {
      // A folder is expanded where it stands, so files keep the order of the command line. A file
      // named both directly and through its folder is listed twice.
      std::vector<std::string> in = LevelFilesIn(a);
      if (in.empty()) {
        std::fprintf(stderr, "levelcheck: %s: holds no level_NNN.json files\n", a.c_str());
        return 1;
      }
      files.insert(files.end(), in.begin(), in.end());
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, kUsage, kLevelSearchNodeBudget);
    return 2;
  }
  if (writePar) {
    int failed = 0;
    for (const std::string& f : files) {
      std::string message;
      // A failed file adds 1 and the loop goes on, so one bad level does not keep the others from
      // getting their par.
      failed += !WritePar(f, message);
      std::fprintf(stderr, "%s\n", message.c_str());
    }
    return failed ? 1 : 0;
  }
  if (solutions) return PrintSolutions(files, options.searchNodeBudget);
  if (json) return PrintJson(files, options.searchNodeBudget);
  if (!sheet.empty()) return DrawSheet(files, sheet);
  if (table) std::printf("| level | pegs | search nodes | wraps | rope length |\n|---|---|---|---|---|\n");
  int failed = 0;
  std::vector<NamedLevel> loaded;
  for (const std::string& f : files) {
    LevelReport r = CheckLevelFile(f, options);
    LevelData level;
    std::string error;
    // Loaded again here because the layout comparison after the loop needs the level itself. A
    // level that loads but fails its check still takes part; one that does not load is left out.
    if (LoadLevelFile(f, level, error)) loaded.push_back({f, std::move(level)});
    std::string base = BaseName(f);
    if (table)
      std::printf("| %s | %zu | %lld | %.1f | %.1f |\n", base.c_str(), r.pegs, r.nodes, r.wraps, r.length);
    else
      std::printf("%-16s %s  pegs %2zu  nodes %8lld  wraps %4.1f  length %5.1f\n", base.c_str(), r.Passed() ? "ok  " : "FAIL",
                  r.pegs, r.nodes, r.wraps, r.length);
    if (hints) {
      // Printed with its key and closing comma, ready to stand among the keys of a level file.
      std::printf("  \"hints\": [\n");
      const auto& pieces = r.hintPieces;
      for (size_t k = 0; k < pieces.size(); ++k)
        std::printf("    [[%.2f, %.2f], [%.2f, %.2f]]%s\n", pieces[k][0].x, pieces[k][0].y, pieces[k][1].x, pieces[k][1].y,
                    k + 1 < pieces.size() ? "," : "");
      std::printf("  ],\n");
    }
    // Problems go to standard error, so a table sent to a file holds only the figures.
    for (const std::string& p : r.problems) std::fprintf(stderr, "%s\n", p.c_str());
    failed += !r.Passed();
  }
  // Across the levels: no two with the same peg layout.
  std::vector<std::string> same = NearDuplicateLayouts(loaded);
  for (const std::string& p : same) std::fprintf(stderr, "%s\n", p.c_str());
  if (!same.empty()) std::fprintf(stderr, "levelcheck: %zu pairs of levels share a peg layout\n", same.size());
  if (failed) std::fprintf(stderr, "levelcheck: %d of %zu levels failed\n", failed, files.size());
  // A shared layout fails the run even when each level passed on its own.
  if (!same.empty()) return 1;
  return failed ? 1 : 0;
}
