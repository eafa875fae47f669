/*
 * Turns analytics calls into JSON records and appends them to the AnalyticsJournal. Every record
 * starts in Record(), which tags it with a channel ("analytics" or "hits") and a type, so both
 * channels can share one journal and still be told apart. The logger and the sender in use sit in
 * slots of the current ServiceRun: Current() fills an empty slot with the local backend, and
 * SetCurrent() swaps in another.
 */
#include "services/AnalyticsLogger.h"

#include "services/AnalyticsJournal.h"
#include "services/ServiceRun.h"

namespace {
using Json = AnalyticsJournal::Json;

std::unique_ptr<AnalyticsLogger>& LoggerSlot() { return ServiceRun::Current().analytics; }

std::unique_ptr<HitSender>& SenderSlot() { return ServiceRun::Current().hits; }

Json Record(const char* channel, const char* type) {
  Json r;
  r["channel"] = channel;
  r["type"] = type;
  return r;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer. With no
  // default case above, a compiler can warn when a new status lacks its name.
  return "UnavailableOther";
}

AnalyticsLogger& AnalyticsLogger::Current() {
  if (!LoggerSlot()) LoggerSlot() = std::make_unique<LocalAnalyticsLogger>();
  return *LoggerSlot();
}

// The previous logger is destroyed by the assignment, so a reference taken from Current() before
// this call must not be used after it.
void AnalyticsLogger::SetCurrent(std::unique_ptr<AnalyticsLogger> logger) { LoggerSlot() = std::move(logger); }

void LocalAnalyticsLogger::CheckDependencies(std::function<void(DependencyStatus)> done) {
  // The local check calls done before it returns, on the caller's thread, although the interface
  // also allows a later answer.
  done(AnalyticsJournal::Current().CanWrite() ? DependencyStatus::Available : DependencyStatus::UnavailablePermission);
}

void LocalAnalyticsLogger::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
  Json r = Record("analytics", "event");
  r["name"] = name;
  // Set before the loop so that an event without parameters still carries an empty object.
  r["params"] = Json::object();
  // The visitor sees the value in its own type, so numbers stay JSON numbers and text stays a
  // string. When a name occurs twice, the later value replaces the earlier one.
  for (const AnalyticsParam& p : params) std::visit([&](const auto& v) { r["params"][p.name] = v; }, p.value);
  AnalyticsJournal::Current().Append(r);
}

void LocalAnalyticsLogger::LogLoginEvent() {
  Json r = Record("analytics", "login");
  r["name"] = kLoginEvent;
  AnalyticsJournal::Current().Append(r);
}

void LocalAnalyticsLogger::SetUserProperty(const std::string& name, const std::string& value) {
  Json r = Record("analytics", "user_property");
  r["name"] = name;
  r["value"] = value;
  AnalyticsJournal::Current().Append(r);
}

void LocalAnalyticsLogger::SetUserId(const std::string& id) {
  Json r = Record("analytics", "user_id");
  r["value"] = id;
  AnalyticsJournal::Current().Append(r);
}

HitSender& HitSender::Current() {
  if (!SenderSlot()) SenderSlot() = std::make_unique<LocalHitSender>();
  return *SenderSlot();
}

void HitSender::SetCurrent(std::unique_ptr<HitSender> sender) { SenderSlot() = std::move(sender); }

void LocalHitSender::SendEventHit(const std::string& category, const std::string& action,
                                  const std::optional<std::string>& label, long long value) {
  Json r = Record("hits", "hit");
  r["category"] = category;
  r["action"] = action;
  // A missing label is written as null and an empty one as "", which keeps the two apart in the
  // journal.
  r["label"] = label ? Json(*label) : Json(nullptr);
  r["value"] = value;
  AnalyticsJournal::Current().Append(r);
}

void LocalHitSender::SendScreenHit(const std::string& screenName) {
  Json r = Record("hits", "screen");
  r["name"] = screenName;
  AnalyticsJournal::Current().Append(r);
}
