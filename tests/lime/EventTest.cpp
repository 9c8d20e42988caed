// lime.app.Event: the order in which listeners run, one-shot listeners and cancelling.
#include "lime/app/Event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lime::app::Event;

namespace {

// One listener to add: the name it logs, its priority, and whether it is removed after it first
// runs.
struct Added {
    std::string name;
    int priority;
    bool once;
};

// Each listener captures the shared log by reference and its own name by value. The function adds
// them in vector order, dispatches once, and returns a copy of the log.
std::vector<std::string> runOnce(const std::vector<Added>& listeners, std::vector<std::string>& log,
                                 Event<>& event) {
    for (const Added& a : listeners) event.add([&log, n = a.name] { log.push_back(n); }, a.once, a.priority);
    event.dispatch();
    return log;
}

} // namespace

// The third case traces the rule. a(1), b(0), c(1), d(0) run as a, c, b, d: the priority-1 group
// comes first, and within each priority the order of adding holds.
TEST(LimeEvent, HigherPriorityFirstAndEqualPrioritiesInOrderOfAdding) {
    struct Case {
        std::vector<Added> added;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{{"a", 0, false}, {"b", 0, false}, {"c", 0, false}}, {"a", "b", "c"}},
        {{{"low", -1, false}, {"mid", 0, false}, {"high", 5, false}}, {"high", "mid", "low"}},
        {{{"a", 1, false}, {"b", 0, false}, {"c", 1, false}, {"d", 0, false}}, {"a", "c", "b", "d"}},
    };
    for (const Case& c : cases) {
        Event<> event;
        std::vector<std::string> log;
        EXPECT_EQ(runOnce(c.added, log, event), c.expected);
    }
}

// The first dispatch runs both listeners and removes "once"; the second runs only "stays", leaving
// one listener registered.
TEST(LimeEvent, PlainListenersStayAndOnceListenersGo) {
    Event<> event;
    std::vector<std::string> log;
    runOnce({{"stays", 0, false}, {"once", 0, true}}, log, event);
    event.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"stays", "once", "stays"}));
    EXPECT_EQ(event.size(), 1u);
}

// The first listener cancels during its call, so the second never logs -3. The event still reports
// the cancel once dispatch has returned.
TEST(LimeEvent, CancelStopsTheRestOfThatDispatchOnly) {
    Event<int> event;
    std::vector<int> seen;
    event.add([&](int code) {
        seen.push_back(code);
        event.cancel();
    });
    event.add([&](int code) { seen.push_back(-code); });
    event.dispatch(3);
    EXPECT_TRUE(event.isCanceled());
    EXPECT_EQ(seen, (std::vector<int>{3}));
}

// The outer listener adds a counter on every run. The first dispatch leaves the counter unrun, the
// second runs it once, and the listener that the second dispatch adds waits in turn.
TEST(LimeEvent, ListenerAddedDuringDispatchWaitsForTheNext) {
    Event<> event;
    int late = 0;
    event.add([&] { event.add([&] { ++late; }); });
    event.dispatch();
    EXPECT_EQ(late, 0);
    event.dispatch();
    EXPECT_EQ(late, 1);
}
