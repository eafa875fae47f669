/*
 * Checks how command-line arguments become an Options value. Each test passes a list of arguments,
 * without a program name, through Parse, then reads either the filled fields or the error text.
 * The tests cover defaults, accepted values, refusals with their exact wording, and the help text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

bool Parse(const std::vector<std::string>& args, Options& o, std::string& error) {
  return ParseCommandLine(args, o, error);
}

TEST(CommandLine, DefaultsWithNoArguments) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({}, o, error)) << error;
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.HasLevel());
  // -1 marks frames and seed as not given. Neither option accepts a negative number, so the mark
  // can't be confused with a typed 0.
  EXPECT_EQ(o.frames, -1);
  EXPECT_FLOAT_EQ(o.dt, 1.0f / 60.0f);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_EQ(o.seed, -1);
}

TEST(CommandLine, ReadsEveryHeadlessOption) {
  Options o;
  std::string error;
  // --dt=0.02 is joined with an equals sign while the other values are separate arguments, so both
  // spellings are covered in one call.
  ASSERT_TRUE(Parse({"--headless", "--level-file", "a.json", "--input", "s.json", "--frames", "120", "--dt=0.02",
                     "--size", "720x1280", "--data-dir", "d", "--state-out", "st.json", "--screenshot", "p.png", "--seed", "77"},
                    o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.levelFile, "a.json");
  EXPECT_EQ(o.inputScript, "s.json");
  EXPECT_EQ(o.frames, 120);
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.stateOut, "st.json");
  EXPECT_EQ(o.screenshot, "p.png");
  EXPECT_EQ(o.seed, 77);
  ASSERT_TRUE(Parse({"--headless", "--data-dir", "d", "--clock", "2027-03-09T12:00:00Z"}, o, error)) << error;
  // Milliseconds since 1970 in UTC: noon on 2027-03-09 is 1,804,593,600 seconds, times 1000. The
  // LL suffix keeps the literal 64-bit, as it doesn't fit in 32 bits.
  EXPECT_EQ(o.clockMs, 1804593600000LL);
}

TEST(CommandLine, LevelNumber) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({"--level", "7"}, o, error)) << error;
  EXPECT_EQ(o.level, 7);
  EXPECT_TRUE(o.HasLevel());
}

TEST(CommandLine, RefusesBadArgumentsWithOneMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Messages are compared whole, so rewording one in the parser means changing it here too. Some
  // rows sit on an edge: nan compares false with both range limits, 1e-46 is above zero but too
  // small for a float to hold, 0x960 is a width of 0 rather than a hex number, and February 2027
  // has 28 days.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"level.json"}, "unexpected argument level.json"},
      {{"--level"}, "--level needs a value: a level number from 1 to 999"},
      {{"--level", "0"}, "--level: bad value '0', expected a level number from 1 to 999"},
      {{"--level", "3x"}, "--level: bad value '3x', expected a level number from 1 to 999"},
      {{"--headless", "--frames", "-1"}, "--frames: bad value '-1', expected a whole number of frames, 0 or more"},
      {{"--headless", "--dt", "0"}, "--dt: bad value '0', expected a number of seconds from 0.0001 to 1"},
      {{"--headless", "--dt", "nan"}, "--dt: bad value 'nan', expected a number of seconds from 0.0001 to 1"},
      {{"--headless", "--dt", "1e-46"}, "--dt: bad value '1e-46', expected a number of seconds from 0.0001 to 1"},
      {{"--size", "540"}, "--size: bad value '540', expected WIDTHxHEIGHT in pixels, each from 1 to 8192"},
      {{"--size", "0x960"}, "--size: bad value '0x960', expected WIDTHxHEIGHT in pixels, each from 1 to 8192"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--seed", "-3"}, "--seed: bad value '-3', expected a whole number, 0 or more"},
      {{"--level-file", "a.json", "--level", "2"}, "--level-file and --level cannot be used together"},
      {{"--demo", "--level", "2"}, "--demo cannot be used with a level"},
      {{"--headless", "--input", "s.json"}, "--input needs a level (--level-file F or --level N) or a whole-game run (--data-dir D)"},
      {{"--level", "1", "--state-out", "s.json"}, "--state-out needs --headless"},
      {{"--level", "1", "--frames", "5"}, "--frames needs --headless"},
      {{"--clock", "2027-03-09T12:00:00Z"}, "--clock needs --headless"},
      {{"--headless", "--clock", "2027-02-30"},
       "--clock: bad value '2027-02-30', expected a UTC time such as 2027-03-08T12:00:00Z, or a date"},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so options set by one refused command line can't affect the next.
    Options o;
    std::string error;
    // The first argument labels a failure, so every row needs at least one.
    EXPECT_FALSE(Parse(c.args, o, error)) << c.args.front();
    EXPECT_EQ(error, c.message);
  }
}

TEST(CommandLine, HelpListsEveryOption) {
  Options o;
  std::string error;
  ASSERT_TRUE(Parse({"--help"}, o, error));
  EXPECT_TRUE(o.help);
  std::string help = HelpText();
  // "--level " keeps its trailing space because a bare "--level" would also be found inside
  // "--level-file".
  for (const char* opt : {"--headless", "--level-file", "--level ", "--input", "--frames", "--dt", "--size",
                          "--data-dir", "--state-out", "--screenshot", "--seed", "--clock", "--demo", "--help"})
    EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

}  // namespace
