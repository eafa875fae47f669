// Runs routines for the engine: resumes them at the right frame phase and
// destroys their frames once finished or stopped.
#pragma once
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  /// Starts r for owner (any token that dies with its component) and runs it to its first wait.
  RoutineHandle Start(Routine r, std::weak_ptr<char> owner, const void* ownerKey);
  void Stop(RoutineHandle h);
  void StopAllOf(const void* ownerKey);
  bool IsRunning(RoutineHandle h) const;
  /// Resumes routines waiting for seconds, a frame or a condition.
  void RunUpdatePhase();
  /// Resumes routines waiting for the end of the frame.
  void RunEndOfFramePhase();
  int Count() const { return static_cast<int>(entries_.size()); }
  void Clear();

 private:
  struct Entry {
    int id;
    Routine::Handle h;
    std::weak_ptr<char> owner;
    const void* ownerKey;
    bool stopped = false;
    bool running = false;
  };
  void Resume(Entry& e);
  void Sweep();
  void SweepUnlessRunning();
  Entry* FindEntry(int id);
  std::vector<std::unique_ptr<Entry>> entries_;
  int lastId_ = 0;
  bool sweeping_ = false;
};

}  // namespace engine
