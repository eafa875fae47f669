// The three reminders: scheduled anew at every start, kept in the save
// database with UTC fire times, listed by --notifications, and a due one shown once.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <climits>
#include <cstdio>
#include <memory>

#include "ServicesFixture.h"
#include "engine/KeyValueStore.h"
#include "engine/TableStore.h"
#include "flow/GamePrefs.h"
#include "services/LocalNotificationScript.h"
#include "services/NotificationScheduler.h"
#include "services/ServiceTables.h"

using namespace servicestest;

namespace {
// Follows reminders from scheduling through storage to display, using game sessions on data
// folders that outlive them and a clock set by hand. A session start shows what is due and
// schedules three new reminders, so the tests start sessions repeatedly and look at the active
// scheduler, the log, or the output of the program run as a separate process. Others use a
// scheduler directly, or check how times are parsed and formatted at the limits of their range.
std::vector<Notification> Pending() { return LocalNotificationScheduler::Active()->Pending(); }

// Runs kaveli --notifications on dir and returns what it printed.
std::string ListWithProgram(const std::string& dir, int& status) {
  // The folder is wrapped in single quotes for the shell, so its path may hold spaces but no
  // single quote.
  std::string cmd = std::string(KAVELI_BINARY) + " --data-dir '" + dir + "' --notifications";
  std::string out;
  // If the program cannot be started, status is left untouched and the output is empty, which is
  // why callers preset status to -1.
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  // pclose returns a wait status, not an exit code. A program ended by a signal has no exit code
  // and yields -1.
  int raw = pclose(p);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

const char* const kDay1 = "You had a great run yesterday! Think you can get to the end of the game?";
const char* const kDay3 = "No one got to the last level yet! Think you can beat them to it?";
const char* const kDay7 = "Stuck on a level? \xF0\x9F\x92\xA1 Tap here to get your hints!";
}  // namespace

TEST(Reminders, EachStartLeavesExactlyThreeTimedFromIt) {
  FixedClock clock(kMarch1Noon);
  std::string dir = FreshDataDir("reminders");
  // The second start uses the same folder 40 minutes later. Finding three reminders instead of six
  // shows that the first set was replaced, and their fire times must count from the new start.
  for (long long start : {kMarch1Noon, kMarch1Noon + 40 * kMinute}) {
    clock.Set(start);
    GameSession s(Options(dir, Levels(2)));
    s.RunFrames(2);
    std::vector<Notification> p = Pending();
    ASSERT_EQ(p.size(), 3u);
    // One, three and seven days in minutes.
    const long long minutes[] = {1440, 4320, 10080};
    const char* const texts[] = {kDay1, kDay3, kDay7};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(p[i].fireMs, start + minutes[i] * kMinute);
      EXPECT_EQ(p[i].text, texts[i]);
      EXPECT_EQ(p[i].title, "Kaveli");
      EXPECT_EQ(p[i].channel, "channel_id");
      EXPECT_EQ(p[i].smallIcon, "icon_0");
      EXPECT_EQ(p[i].largeIcon, "icon_1");
      EXPECT_FLOAT_EQ(p[i].color[1], 186 / 255.0f);
      EXPECT_FLOAT_EQ(p[i].color[2], 1.0f);
    }
    std::vector<NotificationChannel> channels = LocalNotificationScheduler::Active()->Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].importance, "high");
    EXPECT_EQ(channels[0].description, "Generic notifications");
  }
  // Written at once: the program lists them from the file, with no flush of the store.
  int status = -1;
  std::string listed = ListWithProgram(dir, status);
  EXPECT_EQ(status, 0);
  // The last start was at 12:40 on 1 March, so the lines fall at 12:40 on the 2nd, 4th and 8th, in
  // order of fire time.
  EXPECT_EQ(listed, std::string("2027-03-02T12:40:00Z\tKaveli\t") + kDay1 + "\n" + "2027-03-04T12:40:00Z\tKaveli\t" +
                        kDay3 + "\n" + "2027-03-08T12:40:00Z\tKaveli\t" + kDay7 + "\n");
}

TEST(Reminders, ADueReminderShowsOnceAtTheNextStart) {
  FixedClock clock(kMarch1Noon);
  std::string dir = FreshDataDir("reminders_due");
  const std::string line = std::string("Reminder: Kaveli: ") + kDay1;
  // Adding up the counts needs each session to begin with an empty log: a line still counted from
  // the second start would raise the total to 2 in the third.
  int shown = 0;
  {
    GameSession s(Options(dir, Levels(2)));
    s.RunFrames(2);
    shown += engine::Log::Count(engine::LogLevel::Debug, line);
  }
  EXPECT_EQ(shown, 0);
  // Two days later the one-day reminder has come due; the three-day one has not.
  clock.Set(kMarch1Noon + 2 * kDay);
  {
    GameSession s(Options(dir, Levels(2)));
    s.RunFrames(2);
    shown += engine::Log::Count(engine::LogLevel::Debug, line);
    EXPECT_EQ(shown, 1);
    // These are the three scheduled by this start. The old three-day and seven-day reminders were
    // replaced, although they had not come due.
    EXPECT_EQ(Pending().size(), 3u);
    EXPECT_EQ(LocalNotificationScheduler::Active()->All().size(), 3u) << "the shown one is removed";
  }
  {
    // The clock has not moved since the second start, whose earliest reminder is a day away, so
    // nothing is due now.
    GameSession s(Options(dir, Levels(2)));
    s.RunFrames(2);
    shown += engine::Log::Count(engine::LogLevel::Debug, line);
    EXPECT_EQ(shown, 1) << "shown once";
  }
}

TEST(Reminders, ListingAFolderWithNoSaveDataPrintsNothingAndCreatesNothing) {
  // The subfolder gives a path that does not exist yet, so the last check can tell whether listing
  // created it.
  std::string dir = FreshDataDir("reminders_none") + "/never";
  int status = -1;
  EXPECT_EQ(ListWithProgram(dir, status), "");
  EXPECT_EQ(status, 0);
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists(dir, ec));
}

TEST(Reminders, SchedulingOnAnUnknownChannelIsRefused) {
  engine::TableStore tables;
  ASSERT_TRUE(tables.OpenInMemory());
  LocalNotificationScheduler scheduler(tables);
  Notification n;
  n.channel = "elsewhere";
  // Only the channel registration changes between the two calls, so a channel has to be registered
  // before anything is scheduled on it.
  EXPECT_FALSE(scheduler.Schedule(n));
  scheduler.RegisterChannel({"elsewhere", "E", "low", ""});
  EXPECT_TRUE(scheduler.Schedule(n));
  EXPECT_EQ(scheduler.Pending().size(), 1u);
}

// What --clock reads: the times Iso writes (without milliseconds), or a date's midnight.
TEST(Reminders, ClockTimesAreReadAsIsoWritesThem) {
  // Seconds may be left out, but a time needs both the T and the final Z, and months and days need
  // two digits. 2028 is a leap year and has a 29 February; 2027 does not. The latest time carries
  // 999 ms, which this form cannot express, so its row expects kLatestMs - 999.
  const struct {
    const char* text;
    long long ms;  // -1: refused
  } cases[] = {
      {"2027-03-01T12:00:00Z", kMarch1Noon},
      {"2027-03-01T12:00Z", kMarch1Noon},
      {"2027-03-01", kMarch1Noon - 12 * 3600000LL},
      {"1970-01-01T00:00:00Z", 0},
      {"9999-12-31T23:59:59Z", ServiceClock::kLatestMs - 999},
      {"2028-02-29", 1835395200000LL},
      {"2027-02-29", -1},
      {"2027-13-01", -1},
      {"2027-03-01T24:00:00Z", -1},
      {"2027-03-01T12:00:00", -1},
      {"2027-03-01 12:00:00Z", -1},
      {"2027-3-1", -1},
      {"0000-01-01", -1},
      {"", -1},
      {"tomorrow", -1},
  };
  for (const auto& c : cases) {
    long long ms = -1;
    bool ok = ServiceClock::ParseIso(c.text, ms);
    EXPECT_EQ(ok, c.ms >= 0) << c.text;
    // The output value is compared only after a successful parse; nothing is required of it on
    // refusal.
    if (c.ms >= 0) EXPECT_EQ(ms, c.ms) << c.text;
  }
  long long back = 0;
  // Adds 23:59:59 to noon, so the round trip crosses midnight into the next day.
  ASSERT_TRUE(ServiceClock::ParseIso(ServiceClock::Iso(kMarch1Noon + 86399000, false), back));
  EXPECT_EQ(back, kMarch1Noon + 86399000);
}

TEST(Reminders, StoredFireTimesOutOfRangeAreDroppedAndNeverFormatted) {
  const struct {
    const char* what;
    engine::TableCell fireMs;
  } cases[] = {{"INT64_MIN", static_cast<long long>(LLONG_MIN)},
               {"INT64_MAX", static_cast<long long>(LLONG_MAX)},
               {"1e308 stored as a real", 1e308},
               {"-1e308 stored as a real", -1e308},
               {"before 1970", -1LL},
               {"after the year 9999", ServiceClock::kLatestMs + 1}};
  // Valid times run from 0 to kLatestMs inclusive; -1 and kLatestMs + 1 are the nearest values
  // outside.
  for (long long bad : {LLONG_MIN, LLONG_MAX, -1LL, ServiceClock::kLatestMs + 1})
    EXPECT_EQ(ServiceClock::Iso(bad), "invalid time") << bad;
  EXPECT_EQ(ServiceClock::Iso(ServiceClock::kLatestMs), "9999-12-31T23:59:59.999Z");
  // Reals too large for 64 bits are clamped to the nearest limit, so they are still seen as out of
  // range.
  EXPECT_EQ(engine::CellInt(engine::TableCell(1e308)), LLONG_MAX);
  EXPECT_EQ(engine::CellInt(engine::TableCell(-1e308)), LLONG_MIN);

  FixedClock clock(kMarch1Noon);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = FreshDataDir("reminders_bad_time");
    {
      // A reminder kept beside a good one, as a damaged or hand-edited file would hold it.
      ASSERT_TRUE(GamePrefs::Open(dir));
      // Takes no folder of its own, so GamePrefs has to be opened first. Both are closed again
      // before the program and the session use the folder.
      ServiceTables::OpenBesidePrefs();
      LocalNotificationScheduler scheduler(ServiceTables::Store());
      scheduler.RegisterChannel({"channel_id", "Default Channel", "high", ""});
      Notification good;
      good.channel = "channel_id";
      good.title = "Kaveli";
      good.text = "good";
      good.fireMs = kMarch1Noon + kDay;
      ASSERT_TRUE(scheduler.Schedule(good));
      Notification refused = good;
      refused.fireMs = LLONG_MIN;
      EXPECT_FALSE(scheduler.Schedule(refused));
      // Schedule refuses such a time, so the row is put straight into the table. The cells go by
      // position: the id 77 comes first and the fire time ninth.
      ASSERT_TRUE(ServiceTables::Store().Put(
          "notifications", {77LL, "channel_id", "Kaveli", "bad", "", "", "1,1,1,1", "?", c.fireMs, 0LL}));
      ServiceTables::Close();
      GamePrefs::Close();
    }
    int status = -1;
    EXPECT_EQ(ListWithProgram(dir, status), "2027-03-02T12:00:00Z\tKaveli\tgood\n");
    EXPECT_EQ(status, 0);
    // A start delivers what is due and schedules anew without tripping over the bad record.
    engine::Log::Clear();
    GameSession s(Options(dir, Levels(2)));
    s.RunFrames(2);
    // The message holds the time after conversion to an integer, so the 1e308 case is logged as
    // 9223372036854775807.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning,
                                 "Reminders: reminder 77 has a fire time out of range (" +
                                     std::to_string(engine::CellInt(c.fireMs)) + " ms); it is dropped"),
              1);
    for (const Notification& n : LocalNotificationScheduler::Active()->All()) EXPECT_NE(n.id, 77) << n.text;
    EXPECT_EQ(s.StateJson().find("invalid time"), std::string::npos);
  }
}

// A game playing on the folder holds its save; listing reads beside it.
TEST(Reminders, ListingWhileAGameHoldsTheSaveReadsBesideIt) {
  FixedClock clock(kMarch1Noon);
  std::string dir = FreshDataDir("reminders_held");
  {
    GameSession s(Options(dir, Levels(2)));
    s.RunFrames(2);
  }
  int status = -1;
  // Taken while nothing holds the save, as the reference for the second listing.
  const std::string alone = ListWithProgram(dir, status);
  ASSERT_EQ(status, 0);
  ASSERT_NE(alone, "");
  engine::KeyValueStore game;
  // This store stays open until the end of the test, so the save is held during the second
  // listing.
  ASSERT_TRUE(game.Open(dir + "/" + GamePrefs::kFileName));
  // Cleared because the first listing left 0 here, which would hide a second run that never
  // started.
  status = -1;
  EXPECT_EQ(ListWithProgram(dir, status), alone);
  EXPECT_EQ(status, 0);
}
