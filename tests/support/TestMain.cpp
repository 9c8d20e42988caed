// The main of the layers' test programs. Before every test the process-wide state of the layers
// the program links goes back to a new process's, so that no test passes or fails by the order
// the tests run in; after every test, what no reset can take back (a stage, a timer or an
// application still alive) fails the test that left it.
#include "runtime/Random.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(QUILLFEN_TEST_STATE_OPENFL)
#include "openfl/LayerState.hpp"
using LayerState = openfl::LayerState;
#elif defined(QUILLFEN_TEST_STATE_LIME)
#include "lime/LayerState.hpp"
using LayerState = lime::LayerState;
#else
struct LayerState {
    static void reset() {}
    static std::vector<std::string> leftovers() { return {}; }
};
#endif

namespace {

// The layers' state, and the runtime's one piece beside its class registry: the random source.
void resetState() {
    LayerState::reset();
    runtime::setRandomSource(nullptr);
}

class FreshState final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { resetState(); }
    void OnTestEnd(const testing::TestInfo&) override {
        for (const std::string& left : LayerState::leftovers()) ADD_FAILURE() << "the test left " << left;
        resetState();
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshState); // owned by GoogleTest
    return RUN_ALL_TESTS();
}
