#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <utility>

namespace engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  // Frames are freed after the list is emptied: their locals' destructors may
  // call back into the scheduler.
  auto entries = std::move(entries_);
  entries_.clear();
  for (auto& e : entries)
    if (e->h) std::exchange(e->h, {}).destroy();
}

RoutineHandle RoutineScheduler::Start(Routine r, std::weak_ptr<char> owner, const void* ownerKey) {
  if (!r.Valid()) return {};
  auto e = std::make_unique<Entry>();
  e->id = ++lastId_;
  e->h = r.Release();
  e->owner = std::move(owner);
  e->ownerKey = ownerKey;
  Entry* raw = e.get();
  entries_.push_back(std::move(e));
  int id = raw->id;
  Resume(*raw);
  Sweep();
  return RoutineHandle{id};
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(int id) {
  for (auto& e : entries_)
    if (e->id == id) return e.get();
  return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (auto* e = FindEntry(h.id)) e->stopped = true;
  SweepUnlessRunning();
}

void RoutineScheduler::StopAllOf(const void* ownerKey) {
  for (auto& e : entries_)
    if (e->ownerKey == ownerKey) e->stopped = true;
  SweepUnlessRunning();
}

void RoutineScheduler::SweepUnlessRunning() {
  // A routine that stops itself is still on the stack: its frame goes at the next sweep.
  bool anyRunning = false;
  for (auto& e : entries_) anyRunning |= e->running;
  if (!anyRunning) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  for (auto& e : entries_)
    if (e->id == h.id) return !e->stopped && !e->owner.expired() && e->h && !e->h.done();
  return false;
}

void RoutineScheduler::Resume(Entry& e) {
  if (e.stopped || e.owner.expired() || !e.h || e.h.done()) {
    e.stopped = true;
    return;
  }
  e.running = true;
  e.h.promise().wait.kind = WaitState::Kind::None;
  e.h.resume();
  e.running = false;
  if (e.h.done()) e.stopped = true;
}

void RoutineScheduler::Sweep() {
  if (sweeping_) return;
  sweeping_ = true;
  auto dead = [](const std::unique_ptr<Entry>& e) { return !e->running && (e->stopped || e->owner.expired()); };
  // Take the dead entries out first, then free their frames: a local's
  // destructor may start or stop routines while the list is consistent.
  // Those it stops are swept in the next round.
  for (;;) {
    std::vector<std::unique_ptr<Entry>> doomed;
    for (auto& e : entries_)
      if (dead(e)) doomed.push_back(std::move(e));
    if (doomed.empty()) break;
    entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
    for (auto& e : doomed)
      if (e->h) std::exchange(e->h, {}).destroy();
  }
  sweeping_ = false;
}

void RoutineScheduler::RunUpdatePhase() {
  double now = RoutineClockTime();
  long long frame = RoutineClockFrame();
  std::vector<int> ids;
  ids.reserve(entries_.size());
  for (auto& e : entries_) ids.push_back(e->id);
  for (int id : ids) {
    Entry* e = FindEntry(id);
    if (!e || e->stopped || e->running) continue;
    if (e->owner.expired()) { e->stopped = true; continue; }
    auto& w = e->h.promise().wait;
    if (w.yieldFrame >= frame) continue;  // never resume in the frame that suspended
    bool ready = false;
    switch (w.kind) {
      case WaitState::Kind::Seconds: ready = now + 1e-9 >= w.resumeAt; break;
      case WaitState::Kind::NextFrame: ready = true; break;
      case WaitState::Kind::Until: ready = !w.until || w.until(); break;
      default: break;
    }
    if (ready) Resume(*e);
  }
  Sweep();
}

void RoutineScheduler::RunEndOfFramePhase() {
  std::vector<int> ids;
  for (auto& e : entries_)
    if (e->h && e->h.promise().wait.kind == WaitState::Kind::EndOfFrame) ids.push_back(e->id);
  for (int id : ids) {
    Entry* e = FindEntry(id);
    if (!e || e->stopped || e->running) continue;
    if (e->h.promise().wait.kind != WaitState::Kind::EndOfFrame) continue;
    Resume(*e);
  }
  Sweep();
}

}  // namespace engine
