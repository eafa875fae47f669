#include "services/ServiceClock.h"

#include <chrono>
#include <cstdio>

namespace {
long long g_fixed = -1;

// Days since 1970-01-01 to a civil date (proleptic Gregorian), with no time zone lookups.
void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}
}  // namespace

long long ServiceClock::NowMs() {
  if (g_fixed >= 0) return g_fixed;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ServiceClock::SetForTest(long long ms) { g_fixed = ms; }

std::string ServiceClock::Iso(long long ms, bool withMs) {
  if (!IsValid(ms)) return "invalid time";
  long long secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  int milli = static_cast<int>(ms - secs * 1000);
  long long days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  int inDay = static_cast<int>(secs - days * 86400);
  int y;
  unsigned mo, d;
  CivilFromDays(days, y, mo, d);
  char text[40];
  if (withMs)
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", y, mo, d, inDay / 3600, inDay / 60 % 60,
                  inDay % 60, milli);
  else
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", y, mo, d, inDay / 3600, inDay / 60 % 60,
                  inDay % 60);
  return text;
}
