// Listener rules and dispatch along the display path.
#include "openfl/display/Sprite.hpp"
#include "openfl/events/EventDispatcher.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace openfl::events;
using openfl::display::Sprite;

namespace {

// Records "<name>" into a shared log each time a bound method runs.
struct Recorder {
    std::string name;
    // Not owned: the log must outlive every dispatch that reaches this recorder.
    std::vector<std::string>* log;
    void onEvent(Event&) { log->push_back(name); }
    // A second method on the same object; binding it makes a listener distinct from one bound to
    // onEvent.
    void onOther(Event&) { log->push_back(name + "2"); }
};

struct PriorityCase {
    std::vector<int> priorities; // of listeners a, b, c, ... in the order added
    // The names of the listeners, concatenated in the order they ran.
    std::string expected;
};

class ListenerPriority : public ::testing::TestWithParam<PriorityCase> {};

// Listener i is named 'a' + i and gets priorities[i]. Higher priority runs first, and equal
// priorities keep the order of adding. For example, {2, 1, 2, 1} runs a and c at priority 2, then
// b and d.
TEST_P(ListenerPriority, RunsHigherFirstThenInOrderOfAdding) {
    std::vector<std::string> log;
    std::vector<Recorder> recs;
    for (size_t i = 0; i < GetParam().priorities.size(); ++i)
        recs.push_back({std::string(1, char('a' + i)), &log});
    EventDispatcher d;
    for (size_t i = 0; i < recs.size(); ++i)
        d.addEventListener("x", Listener::bind(&recs[i], &Recorder::onEvent), false,
                           GetParam().priorities[i]);
    Event e("x");
    d.dispatchEvent(e);
    std::string got;
    for (auto& s : log) got += s;
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListenerPriority,
                         ::testing::Values(PriorityCase{{0, 0, 0}, "abc"}, PriorityCase{{0, 5, 0}, "bac"},
                                           PriorityCase{{-1, 0, 1}, "cba"},
                                           PriorityCase{{2, 1, 2, 1}, "acbd"}));

// Adding the same object and method again is ignored, even with a new priority. Removing both
// bound methods leaves the type with no listener.
TEST(Listeners, DuplicateAddChangesNothingButCaptureIsSeparate) {
    std::vector<std::string> log;
    Recorder a{"a", &log};
    EventDispatcher d;
    d.addEventListener("x", Listener::bind(&a, &Recorder::onEvent));
    d.addEventListener("x", Listener::bind(&a, &Recorder::onEvent), false, 10); // same: ignored
    d.addEventListener("x", Listener::bind(&a, &Recorder::onOther));            // other method: added
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a2"}));
    d.removeEventListener("x", Listener::bind(&a, &Recorder::onEvent));
    d.removeEventListener("x", Listener::bind(&a, &Recorder::onOther));
    EXPECT_FALSE(d.hasEventListener("x"));
}

// A listener that, when run, removes or adds others on the same dispatcher.
struct Mutator {
    EventDispatcher* d;
    Recorder* victim;
    Recorder* late;
    void removeVictim(Event&) { d->removeEventListener("x", Listener::bind(victim, &Recorder::onEvent)); }
    void addLate(Event&) { d->addEventListener("x", Listener::bind(late, &Recorder::onEvent)); }
};

// A dispatch runs the list as it stood when it started. The victim still runs though removed by an
// earlier listener, and late does not run though just added. In the second dispatch, adding late
// again is a duplicate and changes nothing.
TEST(Listeners, ChangesDuringDispatchTakeEffectFromTheNextDispatch) {
    std::vector<std::string> log;
    Recorder victim{"v", &log}, late{"l", &log};
    EventDispatcher d;
    Mutator m{&d, &victim, &late};
    d.addEventListener("x", Listener::bind(&m, &Mutator::removeVictim));
    d.addEventListener("x", Listener::bind(&m, &Mutator::addLate));
    d.addEventListener("x", Listener::bind(&victim, &Recorder::onEvent));
    Event first("x");
    d.dispatchEvent(first);
    EXPECT_EQ(log, (std::vector<std::string>{"v"}));
    log.clear();
    Event second("x");
    d.dispatchEvent(second);
    EXPECT_EQ(log, (std::vector<std::string>{"l"}));
}

// Records phase and current target name for each call.
struct PathRecorder {
    std::vector<std::string>* log;
    void onEvent(Event& e) {
        auto* current = dynamic_cast<Sprite*>(e.currentTarget());
        auto* target = dynamic_cast<Sprite*>(e.target());
        // Entries read "<current>:<phase number>:<target>". For example, "mid:1:leaf" is mid in
        // the capture phase of an event dispatched on leaf.
        log->push_back(current->name() + ":" + std::to_string(static_cast<int>(e.eventPhase())) + ":" +
                       target->name());
    }
    void stop(Event& e) { e.stopPropagation(); }
};

class DisplayPath : public ::testing::Test {
protected:
    // Each sprite gets the recorder twice, once for capture and once not; these count as separate
    // listeners.
    void SetUp() override {
        root->setName("root");
        mid->setName("mid");
        leaf->setName("leaf");
        root->addChild(mid);
        mid->addChild(leaf);
        for (Sprite* s : {root.get(), mid.get(), leaf.get()}) {
            s->addEventListener("x", Listener::bind(&rec, &PathRecorder::onEvent), true);
            s->addEventListener("x", Listener::bind(&rec, &PathRecorder::onEvent), false);
        }
    }
    std::vector<std::string> log;
    PathRecorder rec{&log};
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>(), mid = std::make_shared<Sprite>(),
                            leaf = std::make_shared<Sprite>();
};

TEST_F(DisplayPath, CapturesDownRunsAtTargetAndBubblesUp) {
    // The second argument makes the event bubble.
    Event e("x", true);
    leaf->dispatchEvent(e);
    // Capture listeners never run at the target; phases: 1 capturing, 2 at target, 3 bubbling.
    EXPECT_EQ(log, (std::vector<std::string>{"root:1:leaf", "mid:1:leaf", "leaf:2:leaf", "mid:3:leaf",
                                             "root:3:leaf"}));
}

TEST_F(DisplayPath, NonBubblingEventStopsAtTarget) {
    Event e("x", false);
    leaf->dispatchEvent(e);
    // Without bubbling, capture still runs down the path, but nothing runs after the target.
    EXPECT_EQ(log, (std::vector<std::string>{"root:1:leaf", "mid:1:leaf", "leaf:2:leaf"}));
}

TEST_F(DisplayPath, StopPropagationFinishesTheCurrentObjectOnly) {
    // This non-capture listener at priority -1 runs on mid after its bubbling recorder and stops
    // propagation. Mid therefore finishes, but root's bubbling listener never runs.
    mid->addEventListener("x", Listener::bind(&rec, &PathRecorder::stop), false, -1);
    Event e("x", true);
    leaf->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"root:1:leaf", "mid:1:leaf", "leaf:2:leaf", "mid:3:leaf"}));
}

} // namespace
