/*
 * Supplies the current UTC time in milliseconds and converts such times to and from ISO text. Iso
 * splits a time into days and time of day and gets the date from CivilFromDays; ParseIso goes back
 * through DaysFromCivil and converts the result again to check it. The only shared state is
 * g_fixed, which NowMs returns in place of the system clock.
 */
#include "services/ServiceClock.h"

#include <chrono>
#include <cstdio>

namespace {
// Negative means the real clock; 0 is a valid fixed time, the start of 1970.
long long g_fixed = -1;

// Days since 1970-01-01 to a civil date (proleptic Gregorian), with no time zone lookups.
void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d) {
  // Moves the origin to 1 March of year 0, so the leap day falls at the end of a counted year. Day
  // 0 gives era 4, yoe 369 and doy 306, which is 1970-01-01.
  z += 719468;
  // Rounds down for negative days too, where plain division would round towards zero: -1 belongs
  // to era -1.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the counted year, so they belong to the next civil one.
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}
// Days since 1970-01-01 of a civil date: the inverse of CivilFromDays.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The digits of text[at, at + n) as a number; false when any is not a digit.
bool Digits(const std::string& text, size_t at, size_t n, int& out) {
  // The bounds test lets ParseIso call this before it has checked the length.
  if (at + n > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

long long ServiceClock::NowMs() {
  if (g_fixed >= 0) return g_fixed;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ServiceClock::SetForTest(long long ms) { g_fixed = ms; }

std::string ServiceClock::Iso(long long ms, bool withMs) {
  // The range also keeps the year to four digits, which ParseIso expects.
  if (!IsValid(ms)) return "invalid time";
  // 90061001 ms gives 90061 s and 1 ms, then day 1 and 3661 s: 1970-01-02T01:01:01.001Z.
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

bool ServiceClock::ParseIso(const std::string& text, long long& ms) {
  int y, mo, d, h = 0, mi = 0, sec = 0;
  if (!Digits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
      !Digits(text, 8, 2, d))
    return false;
  if (text.size() > 10) {
    // "THH:MM" then ":SS" or nothing, then "Z".
    if (text[10] != 'T' || !Digits(text, 11, 2, h) || text.size() < 17 || text[13] != ':' || !Digits(text, 14, 2, mi))
      return false;
    // Where the Z must stand: 16 without seconds, 19 with them. Fractions are refused, so Iso's
    // text with milliseconds cannot be read back.
    size_t z = 16;
    if (text.size() > z && text[z] == ':') {
      if (!Digits(text, z + 1, 2, sec)) return false;
      z += 3;
    }
    if (text.size() != z + 1 || text[z] != 'Z') return false;
  }
  if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || sec > 59) return false;
  const long long days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  // A day past the end of its month (2027-02-30) comes back as another date.
  int backY;
  unsigned backM, backD;
  CivilFromDays(days, backY, backM, backD);
  if (backY != y || backM != static_cast<unsigned>(mo) || backD != static_cast<unsigned>(d)) return false;
  const long long out = ((days * 24 + h) * 60 + mi) * 60000LL + sec * 1000LL;
  // Dates before 1970 get this far and are refused here; ms is written only on success.
  if (!IsValid(out)) return false;
  ms = out;
  return true;
}
