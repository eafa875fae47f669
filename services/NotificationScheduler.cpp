/*
 * Keeps notification channels and reminders as table rows and hands out the reminders whose time
 * has come. Schedule() takes a reminder only for a registered channel, so RegisterChannel() has to
 * come first. No timer runs here: DeliverDue() compares fire times with the time it is given and
 * marks what it returns as shown, so later calls skip it. Both cancelling methods read all the
 * rows and write back the ones to keep.
 */
#include "services/NotificationScheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/TableStore.h"
#include "services/ServiceClock.h"
#include "services/ServiceRun.h"

namespace {
using engine::TableColumn;
using engine::TableRow;
using Type = TableColumn::Type;

constexpr const char* kChannels = "notification_channels";
constexpr const char* kNotifications = "notifications";

std::unique_ptr<NotificationScheduler>& Slot() { return ServiceRun::Current().notifications; }

engine::TableStore& FallbackTables() {
  static engine::TableStore tables;
  if (!tables.IsOpen()) tables.OpenInMemory();
  return tables;
}

std::string ColorText(const float c[4]) {
  char text[64];
  // Nine significant digits are enough for a float to come back unchanged from text: 0.1f is
  // written as 0.100000001 and reads back as the same value.
  std::snprintf(text, sizeof text, "%.9g,%.9g,%.9g,%.9g", c[0], c[1], c[2], c[3]);
  return text;
}

void ReadColor(const std::string& text, float c[4]) {
  const char* p = text.c_str();
  // Stops at the end of the text and leaves the remaining components as the caller set them.
  // "1,0.5" sets the first two, and the others keep the 1 that a new Notification starts with.
  for (int i = 0; i < 4 && *p; ++i) {
    char* end = nullptr;
    c[i] = std::strtof(p, &end);
    p = *end == ',' ? end + 1 : end;
  }
}

// The order of the ten cells must match the table's columns and the indexes in FromRow().
TableRow ToRow(const Notification& n) {
  return {n.id,        n.channel, n.title, n.text, n.smallIcon, n.largeIcon, ColorText(n.color),
          ServiceClock::Iso(n.fireMs, false), n.fireMs, static_cast<long long>(n.shown ? 1 : 0)};
}

Notification FromRow(const TableRow& r) {
  Notification n;
  // A row of any other width yields a default Notification, so the indexes below stay within the
  // row.
  if (r.size() != 10) return n;
  n.id = engine::CellInt(r[0]);
  n.channel = engine::CellText(r[1]);
  n.title = engine::CellText(r[2]);
  n.text = engine::CellText(r[3]);
  n.smallIcon = engine::CellText(r[4]);
  n.largeIcon = engine::CellText(r[5]);
  ReadColor(engine::CellText(r[6]), n.color);
  // The ISO text in cell 7 is passed over; it is a readable copy of this number, which alone
  // decides the fire time.
  n.fireMs = engine::CellInt(r[8]);
  n.shown = engine::CellInt(r[9]) != 0;
  return n;
}
}  // namespace

NotificationScheduler& NotificationScheduler::Current() {
  if (!Slot()) Slot() = std::make_unique<LocalNotificationScheduler>(FallbackTables());
  return *Slot();
}

void NotificationScheduler::SetCurrent(std::unique_ptr<NotificationScheduler> scheduler) {
  Slot() = std::move(scheduler);
}

// Null when a scheduler of another kind is set. An empty slot is first filled with a local one by
// Current().
LocalNotificationScheduler* LocalNotificationScheduler::Active() {
  return dynamic_cast<LocalNotificationScheduler*>(&Current());
}

LocalNotificationScheduler::LocalNotificationScheduler(engine::TableStore& tables) : tables_(tables) {
  tables_.DefineTable(kChannels, {{"id", Type::Text, true},
                                  {"name", Type::Text},
                                  {"importance", Type::Text},
                                  {"description", Type::Text}});
  tables_.DefineTable(kNotifications, {{"id", Type::Integer, true},
                                       {"channel", Type::Text},
                                       {"title", Type::Text},
                                       {"text", Type::Text},
                                       {"small_icon", Type::Text},
                                       {"large_icon", Type::Text},
                                       {"color", Type::Text},
                                       {"fire_at", Type::Text},
                                       {"fire_ms", Type::Integer},
                                       {"shown", Type::Integer}});
}

void LocalNotificationScheduler::RegisterChannel(const NotificationChannel& c) {
  tables_.Put(kChannels, {c.id, c.name, c.importance, c.description});
}

void LocalNotificationScheduler::CancelAllScheduled() {
  std::vector<TableRow> keep;
  for (const TableRow& r : tables_.All(kNotifications)) {
    Notification n = FromRow(r);
    // Shown reminders stay for CancelAllShown() to remove, unless their fire time is out of range,
    // in which case they go now. Pending ones go whatever their time.
    if (n.shown && ServiceClock::IsValid(n.fireMs)) keep.push_back(r);
  }
  tables_.ReplaceAll(kNotifications, keep);
}

void LocalNotificationScheduler::CancelAllShown() {
  // Only the shown flag counts here, so pending reminders are written back even with a fire time
  // out of range. Calling both cancelling methods, in either order, keeps no reminder.
  std::vector<TableRow> keep;
  for (const TableRow& r : tables_.All(kNotifications))
    if (!FromRow(r).shown) keep.push_back(r);
  tables_.ReplaceAll(kNotifications, keep);
}

bool LocalNotificationScheduler::Schedule(const Notification& in) {
  bool known = false;
  for (const NotificationChannel& c : Channels()) known = known || c.id == in.channel;
  if (!known) {
    engine::Log::Warning("Reminders: no channel '" + in.channel + "'; the reminder is dropped");
    return false;
  }
  if (!ServiceClock::IsValid(in.fireMs)) {
    engine::Log::Warning("Reminders: fire time " + std::to_string(in.fireMs) + " ms is out of range; the reminder is dropped");
    return false;
  }
  Notification n = in;
  long long next = 1;
  // The new id is one above the highest in the table, so ids 1, 2 and 5 lead to 6, and an empty
  // table starts at 1. The id and shown flag passed in by the caller are not used.
  for (const TableRow& r : tables_.All(kNotifications)) next = std::max(next, engine::CellInt(r[0]) + 1);
  n.id = next;
  n.shown = false;
  return tables_.Put(kNotifications, ToRow(n));
}

std::vector<Notification> LocalNotificationScheduler::All() const {
  std::vector<Notification> out;
  for (const TableRow& r : tables_.All(kNotifications)) {
    Notification n = FromRow(r);
    // Pending(), and through it DeliverDue(), come here on each call, so warnedIds_ limits the
    // warning to one per id for the life of this scheduler. It is mutable because this method is
    // const.
    if (ServiceClock::IsValid(n.fireMs)) {
      out.push_back(n);
    } else if (warnedIds_.insert(n.id).second) {
      engine::Log::Warning("Reminders: reminder " + std::to_string(n.id) + " has a fire time out of range (" +
                           std::to_string(n.fireMs) + " ms); it is dropped");
    }
  }
  // A stable sort leaves reminders with the same fire time in the order the table returned them.
  std::stable_sort(out.begin(), out.end(), [](const Notification& a, const Notification& b) { return a.fireMs < b.fireMs; });
  return out;
}

std::vector<Notification> LocalNotificationScheduler::Pending() const {
  std::vector<Notification> out;
  for (const Notification& n : All())
    if (!n.shown) out.push_back(n);
  return out;
}

std::vector<Notification> LocalNotificationScheduler::DeliverDue(long long nowMs) {
  std::vector<Notification> due;
  // Pending() returns its own list and n is a copy, so writing to the table inside the loop
  // doesn't disturb the iteration.
  for (Notification n : Pending()) {
    // A reminder whose time equals nowMs is already due.
    if (n.fireMs > nowMs) continue;
    n.shown = true;
    // Handed out only once its shown mark is stored. If the write fails, it stays pending for a
    // later call instead of being shown now and then again.
    if (tables_.Put(kNotifications, ToRow(n))) due.push_back(n);
  }
  return due;
}

std::vector<NotificationChannel> LocalNotificationScheduler::Channels() const {
  std::vector<NotificationChannel> out;
  // A row without exactly four cells is skipped, so Schedule() treats its channel as unknown.
  for (const TableRow& r : tables_.All(kChannels))
    if (r.size() == 4)
      out.push_back({engine::CellText(r[0]), engine::CellText(r[1]), engine::CellText(r[2]), engine::CellText(r[3])});
  return out;
}

std::string NotificationLine(const Notification& n) {
  return ServiceClock::Iso(n.fireMs, false) + "\t" + n.title + "\t" + n.text;
}
