// Callback lists. Raising works on a snapshot, so callbacks may add or remove
// callbacks (their own included) while the list is being raised.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;
  using Id = int;

  /// Adds a callback; the id removes it again.
  Id Add(Callback cb) {
    entries_.push_back({++lastId_, std::make_shared<Callback>(std::move(cb))});
    return lastId_;
  }
  void Remove(Id id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->id == id) { entries_.erase(it); return; }
  }
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }

  /// Calls every callback that is in the list when raising starts and is still
  /// in it when its turn comes.
  void Raise(Args... args) {
    auto snapshot = entries_;
    for (auto& e : snapshot) {
      if (!Contains(e.id)) continue;
      auto cb = e.cb;  // keep it alive while it runs, even if it removes itself
      (*cb)(args...);
    }
  }

 private:
  struct Entry {
    Id id;
    std::shared_ptr<Callback> cb;
  };
  bool Contains(Id id) const {
    for (auto& e : entries_)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> entries_;
  Id lastId_ = 0;
};

}  // namespace engine
