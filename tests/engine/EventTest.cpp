/*
 * Checks that an event's callback list can be changed, and the event raised again, from inside a
 * running callback. The table test raises an event twice per case: the first list shows what a
 * change does to the raise in progress, the second what it leaves for the next. The other tests
 * cover arguments, nesting and the lifetime of captures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

// Three callbacks a, b, c in that order; a case says what b does while raised.
struct Case {
  const char* name;
  std::function<void(Event<int>&, Names&, Event<int>::Id ids[3])> whenBRuns;
  Names first, second;
};

// A callback removed before its turn is skipped in the same raise, one that already ran only
// misses the next, and an added one first runs in the next raise.
const Case kCases[] = {
    {"nothing", nullptr, {"a", "b", "c"}, {"a", "b", "c"}},
    {"removes itself", [](Event<int>& e, Names&, Event<int>::Id ids[3]) { e.Remove(ids[1]); }, {"a", "b", "c"},
     {"a", "c"}},
    {"removes a later one", [](Event<int>& e, Names&, Event<int>::Id ids[3]) { e.Remove(ids[2]); }, {"a", "b"},
     {"a", "b"}},
    {"removes an earlier one", [](Event<int>& e, Names&, Event<int>::Id ids[3]) { e.Remove(ids[0]); },
     {"a", "b", "c"}, {"b", "c"}},
    {"removes everyone", [](Event<int>& e, Names&, Event<int>::Id ids[3]) { e.Clear(); }, {"a", "b"}, {}},
    {"adds one",
     [](Event<int>& e, Names& out, Event<int>::Id ids[3]) {
       // "b" runs in the second raise too, when there are four callbacks; without the check it
       // would add another "d" each time.
       if (e.Count() == 3) e.Add([&out](int) { out.push_back("d"); });
     },
     {"a", "b", "c"},
     {"a", "b", "c", "d"}},
    {"removes itself and adds one",
     [](Event<int>& e, Names& out, Event<int>::Id ids[3]) {
       e.Remove(ids[1]);
       e.Add([&out](int) { out.push_back("d"); });
     },
     {"a", "b", "c"},
     {"a", "c", "d"}},
    {"removes an unknown id", [](Event<int>& e, Names&, Event<int>::Id ids[3]) { e.Remove(12345); },
     {"a", "b", "c"}, {"a", "b", "c"}},
};

}  // namespace

TEST(Events, CallbacksMayChangeTheListWhileItIsRaised) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Event<int> e;
    Names out;
    Event<int>::Id ids[3] = {};
    ids[0] = e.Add([&](int) { out.push_back("a"); });
    // Captures ids by reference, because ids[1] and ids[2] are only filled in after this callback
    // is made.
    ids[1] = e.Add([&](int) {
      out.push_back("b");
      if (c.whenBRuns) c.whenBRuns(e, out, ids);
    });
    ids[2] = e.Add([&](int) { out.push_back("c"); });
    e.Raise(1);
    EXPECT_EQ(out, c.first);
    out.clear();
    e.Raise(2);
    EXPECT_EQ(out, c.second);
  }
}

TEST(Events, RaiseHandsTheArgumentsToEveryCallback) {
  Event<int, const std::string&> e;
  std::vector<std::string> got;
  e.Add([&](int n, const std::string& s) { got.push_back(s + std::to_string(n)); });
  e.Add([&](int n, const std::string& s) { got.push_back(std::to_string(n) + s); });
  e.Raise(4, "x");
  EXPECT_EQ(got, (std::vector<std::string>{"x4", "4x"}));
}

TEST(Events, NestedRaiseFromACallbackIsSafe) {
  Event<int> e;
  std::vector<int> got;
  Event<int>::Id self = 0;
  self = e.Add([&](int depth) {
    got.push_back(depth);
    if (depth < 2) e.Raise(depth + 1);
    if (depth == 0) e.Remove(self);
  });
  e.Add([&](int depth) { got.push_back(10 + depth); });
  e.Raise(0);
  // Each level calls the first callback, which goes deeper before the second gets its turn: 0, 1,
  // 2 on the way in, then 12, 11, 10 on the way out. The removal at depth 0 leaves only the second
  // for the next raise.
  EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 12, 11, 10}));
  got.clear();
  e.Raise(0);
  EXPECT_EQ(got, (std::vector<int>{10}));
}

TEST(Events, CallbackThatRemovesItselfKeepsItsCapturesAliveWhileRunning) {
  Event<> e;
  auto owned = std::make_shared<std::string>("still here");
  std::string seen;
  Event<>::Id id = 0;
  id = e.Add([&e, &id, &seen, owned]() {
    e.Remove(id);  // drops the list's copy of this very lambda
    seen = *owned;
  });
  // Leaves the string owned by the callback's capture alone, so it would be gone if Remove
  // destroyed the running callback.
  owned.reset();
  e.Raise();
  EXPECT_EQ(seen, "still here");
  EXPECT_EQ(e.Count(), 0);
}
