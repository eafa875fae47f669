// Wall-clock time for the services: analytics timestamps, reminder fire times,
// unlock and score dates. Tests set a fixed time so their records are exact.
#pragma once
#include <string>

/// UTC time in milliseconds since 1970.
class ServiceClock {
 public:
  /// Now, or the time set for tests.
  static long long NowMs();
  /// Fixes the clock at ms (tests); a negative value restores the real clock.
  static void SetForTest(long long ms);
  /// The times the game accepts: 1970-01-01 up to the end of the year 9999.
  static constexpr long long kEarliestMs = 0;
  static constexpr long long kLatestMs = 253402300799999LL;
  static bool IsValid(long long ms) { return ms >= kEarliestMs && ms <= kLatestMs; }
  /// "2026-12-24T09:05:03.250Z" (milliseconds kept when withMs); "invalid time"
  /// for a time outside the accepted range.
  static std::string Iso(long long ms, bool withMs = true);
  /// Reads "2027-03-08T12:00:00Z" (UTC, seconds optional) or a date
  /// "2027-03-08" (its midnight UTC) into ms; false for anything else, a day
  /// that does not exist or a time outside the accepted range.
  static bool ParseIso(const std::string& text, long long& ms);
};
