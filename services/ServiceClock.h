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
  /// "2026-12-24T09:05:03.250Z" (milliseconds kept when withMs).
  static std::string Iso(long long ms, bool withMs = true);
};
