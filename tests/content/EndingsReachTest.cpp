// Every ending can be played: some run of six distinct events, one choice each, with love kept
// within 0 to 999 after every choice, ends at each threshold band; the choice values span
// losses, small gains and the 20 or more that bring the smile; and a player who keeps to one
// leaning (every event's lowest, middle or highest choice) ends in its own ending, whichever six
// events are drawn and in whatever order.
#include "ShippedContent.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr int kEvents = 6, kMaxLove = 999, kMiddle = 10 * kEvents, kHigh = 17 * kEvents, kSmile = 20;

using Loves = std::bitset<kMaxLove + 1>;

int addLove(int love, int32_t value) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{love} + value, 0, kMaxLove));
}

// The love values that runs of six distinct events can end with, searched layer by layer over
// (events used, love); the clamp makes the order of the events matter.
Loves reachableEndLoves(const std::vector<std::vector<int32_t>>& values) {
    std::map<uint64_t, Loves> layer{{0, Loves().set(0)}};
    for (int step = 0; step < kEvents; ++step) {
        std::map<uint64_t, Loves> next;
        for (const auto& [used, loves] : layer)
            for (size_t e = 0; e < values.size(); ++e) {
                if (used >> e & 1) continue;
                Loves& into = next[used | uint64_t{1} << e];
                for (int love = 0; love <= kMaxLove; ++love)
                    if (loves[static_cast<size_t>(love)])
                        for (int32_t v : values[e]) into.set(static_cast<size_t>(addLove(love, v)));
            }
        layer = std::move(next);
    }
    Loves all;
    for (const auto& [used, loves] : layer) all |= loves;
    return all;
}

int endingOf(int love) { return love >= kHigh ? 2 : love >= kMiddle ? 1 : 0; }

std::set<int> endingsOf(const Loves& loves) {
    std::set<int> endings;
    for (int love = 0; love <= kMaxLove; ++love)
        if (loves[static_cast<size_t>(love)]) endings.insert(endingOf(love));
    return endings;
}

enum Leaning { kLowest, kMiddlemost, kHighest };

// The value an event's choice of that rank adds (its three values sorted).
int32_t rankedValue(std::vector<int32_t> values, Leaning leaning) {
    std::sort(values.begin(), values.end());
    return values[leaning == kLowest ? 0 : leaning == kHighest ? values.size() - 1 : values.size() / 2];
}

void playEveryDraw(const std::vector<int32_t>& added, uint64_t used, int step, int love,
                   std::set<int>& endings) {
    if (step == kEvents) {
        endings.insert(endingOf(love));
        return;
    }
    for (size_t e = 0; e < added.size(); ++e)
        if (!(used >> e & 1))
            playEveryDraw(added, used | uint64_t{1} << e, step + 1, addLove(love, added[e]), endings);
}

// The endings of every ordered draw of six distinct events when each is answered by its choice
// of the given rank: the clamp after each choice makes the order count, not only the set.
std::set<int> endingsOfLeaning(const std::vector<std::vector<int32_t>>& values, Leaning leaning) {
    std::vector<int32_t> added;
    for (const auto& event : values) added.push_back(rankedValue(event, leaning));
    std::set<int> endings;
    playEveryDraw(added, 0, 0, 0, endings);
    return endings;
}

std::vector<std::vector<int32_t>> poolValues() {
    std::vector<std::vector<int32_t>> values;
    for (const content::Entry& entry : content::eventPool()) {
        values.emplace_back();
        for (const content::Choice& choice : entry.choices) values.back().push_back(choice.value.value_or(0));
    }
    return values;
}

TEST(EndingsReach, SearchHonoursThresholdsDistinctEventsAndTheClamp) {
    EXPECT_EQ(endingsOf(reachableEndLoves(std::vector<std::vector<int32_t>>(6, {17}))), (std::set<int>{2}));
    EXPECT_EQ(endingsOf(reachableEndLoves(std::vector<std::vector<int32_t>>(6, {16}))), (std::set<int>{1}));
    // No event is played twice in a run: the +100 counts once.
    std::vector<std::vector<int32_t>> once(6, {0});
    once[0] = {100};
    EXPECT_EQ(reachableEndLoves(once), Loves().set(100));
    // A loss at 0 is clamped away; after gains it counts: 5 x 20 - 5 = 95, or 100.
    std::vector<std::vector<int32_t>> values(5, {20});
    values.push_back({-5});
    EXPECT_EQ(reachableEndLoves(values), Loves().set(95).set(100));
}

TEST(EndingsReach, EveryEndingCanBePlayed) {
    const std::vector<std::vector<int32_t>> values = poolValues();
    ASSERT_GE(values.size(), static_cast<size_t>(kEvents));
    ASSERT_LE(values.size(), 64u) << "the search keys the events used by a 64-bit mask";
    EXPECT_EQ(endingsOf(reachableEndLoves(values)), (std::set<int>{0, 1, 2}));
}

TEST(EndingsReach, LeaningCheckTriesEveryDrawInEveryOrder) {
    using Pool = std::vector<std::vector<int32_t>>;
    const struct {
        Pool pool;
        Leaning leaning;
        std::set<int> endings;
    } cases[] = {
        {Pool(6, {-1, 10, 17}), kMiddlemost, {1}},
        {Pool(6, {-1, 10, 17}), kHighest, {2}},
        // Seven events: only the draws that hold the 15 reach 60.
        {Pool{{0, 9, 30}, {0, 9, 30}, {0, 9, 30}, {0, 9, 30}, {0, 9, 30}, {0, 9, 30}, {0, 15, 30}},
         kMiddlemost,
         {0, 1}},
        // 70 then five losses leaves 45; five losses at 0 cost nothing, then 70.
        {Pool{{70, 80, 90}, {-5, 0, 5}, {-5, 0, 5}, {-5, 0, 5}, {-5, 0, 5}, {-5, 0, 5}}, kLowest, {0, 1}},
        // The middle is the middle value, wherever the line stands in the event.
        {Pool(6, {30, -40, 12}), kMiddlemost, {1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(endingsOfLeaning(c.pool, c.leaning), c.endings) << "leaning " << c.leaning;
}

TEST(EndingsReach, EachLeaningEndsInItsOwnEndingWhateverIsDrawn) {
    const std::vector<std::vector<int32_t>> values = poolValues();
    ASSERT_GE(values.size(), static_cast<size_t>(kEvents));
    ASSERT_LE(values.size(), 64u) << "the draws are keyed by a 64-bit mask of the events used";
    for (size_t e = 0; e < values.size(); ++e) {
        const std::set<int32_t> distinct(values[e].begin(), values[e].end());
        ASSERT_EQ(distinct.size(), 3u) << "event " << e << " needs a lowest, a middle and a highest choice";
        EXPECT_GE(rankedValue(values[e], kHighest), kSmile)
            << "event " << e << ": its warmest choice brings no smile";
    }
    EXPECT_EQ(endingsOfLeaning(values, kLowest), (std::set<int>{0}));
    EXPECT_EQ(endingsOfLeaning(values, kMiddlemost), (std::set<int>{1}));
    EXPECT_EQ(endingsOfLeaning(values, kHighest), (std::set<int>{2}));
}

TEST(EndingsReach, ChoicesSpanLossesSmallGainsAndTheSmile) {
    bool loss = false, small = false, smile = false;
    for (const auto& entry : poolValues())
        for (int32_t v : entry) {
            loss |= v < 0;
            small |= v >= 0 && v < kSmile;
            smile |= v >= kSmile;
        }
    EXPECT_TRUE(loss);
    EXPECT_TRUE(small);
    EXPECT_TRUE(smile);
}

} // namespace
