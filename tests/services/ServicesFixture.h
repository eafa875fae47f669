// Shared set-up of the services tests: whole-game sessions on fresh data
// folders (from the level-flow tests), the records of this run and of the
// analytics.jsonl on disk, and a fixed clock.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "../flow/FlowFixture.h"
#include "services/AnalyticsJournal.h"
#include "services/ServiceClock.h"

namespace servicestest {
using Json = AnalyticsJournal::Json;
using namespace flowtest;

/// 2027-03-01T12:00:00Z.
constexpr long long kMarch1Noon = 1803902400000LL;
constexpr long long kMinute = 60LL * 1000;
constexpr long long kDay = 24 * 60 * kMinute;

/// Holds the services' clock at a fixed time for one test.
struct FixedClock {
  explicit FixedClock(long long ms) { ServiceClock::SetForTest(ms); }
  ~FixedClock() { ServiceClock::SetForTest(-1); }
  void Set(long long ms) { ServiceClock::SetForTest(ms); }
};

/// Every line of a JSON-lines file, parsed; a line that is not JSON fails the test.
inline std::vector<Json> ReadJournal(const std::string& path) {
  std::vector<Json> out;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    Json j = Json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
    out.push_back(j);
  }
  return out;
}

inline std::string JournalPath(const std::string& dir) { return dir + "/" + AnalyticsJournal::kFileName; }

/// This run's records of one type ("event", "hit", ...).
inline std::vector<Json> Records(const std::string& type) {
  std::vector<Json> out;
  for (const Json& r : AnalyticsJournal::Current().Records())
    if (r["type"] == type) out.push_back(r);
  return out;
}

/// This run's events named name.
inline std::vector<Json> Events(const std::string& name) {
  std::vector<Json> out;
  for (const Json& r : Records("event"))
    if (r["name"] == name) out.push_back(r);
  return out;
}

/// A compact text of a record for order checks: "event LevelComplete_1",
/// "hit LevelComplete/Level_1/Play_Time=3", "user_property Total_Ads_Shown=0".
inline std::string Brief(const Json& r) {
  std::string type = r["type"];
  if (type == "hit")
    return "hit " + r["category"].get<std::string>() + "/" + r["action"].get<std::string>() + "/" +
           (r["label"].is_null() ? std::string("-") : r["label"].get<std::string>()) + "=" +
           std::to_string(r["value"].get<long long>());
  if (type == "user_property") return "user_property " + r["name"].get<std::string>() + "=" + r["value"].get<std::string>();
  if (type == "user_id") return "user_id " + r["value"].get<std::string>();
  return type + " " + r.value("name", std::string());
}

}  // namespace servicestest
