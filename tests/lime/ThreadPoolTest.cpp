// The file-read pool: inline without a window; with one, a single worker in queue order and
// completions only in the application's updates.
#include "lime/system/ThreadPool.hpp"
#include "lime/app/Application.hpp"
#include "lime/ui/Window.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

#include <new>
#include <thread>
#include <vector>

namespace {

using lime::system::ThreadPool;

// Without a window, queue performs both the work and the completion synchronously on the caller's
// thread, and no worker is started.
TEST(ThreadPool, RunsAtOnceOnTheCallingThreadWithoutAWindow) {
    testsupport::FakeNative fake;
    lime::app::Application app; // no window yet
    ThreadPool pool;
    std::thread::id ranOn;
    bool completed = false;
    pool.queue([&] { ranOn = std::this_thread::get_id(); }, [&] { completed = true; });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(completed);
    EXPECT_FALSE(pool.hasWorker());
}

// With a window, work runs on a worker thread in queue order, and completions wait for an onUpdate
// dispatch. waitIdle waits only for the work.
TEST(ThreadPool, WithAWindowOneWorkerRunsJobsInOrderAndUpdatesComplete) {
    testsupport::FakeNative fake;
    lime::app::Application app;
    lime_window_config config{};
    app.addWindow(std::make_shared<lime::ui::Window>(app, fake.table().lime_window_create(&config), "t"));
    ThreadPool pool;
    std::vector<std::thread::id> workers; // written by the worker only, read after waitIdle
    std::vector<int> completed;
    for (int i = 0; i < 5; ++i)
        pool.queue([&workers] { workers.push_back(std::this_thread::get_id()); },
                   [&completed, i, &pool] {
                       completed.push_back(i);
                       if (i == 0) pool.queue([] {}, [&completed] { completed.push_back(99); });
                   });
    pool.waitIdle();
    // No completion has run yet, because completions run only in the application's updates on the
    // test thread.
    EXPECT_TRUE(completed.empty());
    ASSERT_EQ(workers.size(), 5u);
    for (const auto& id : workers) {
        // Every id equals the first and differs from the test thread, so all five jobs ran on one
        // worker.
        EXPECT_EQ(id, workers.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
    // Dispatching onUpdate is what runs the pool's pending completions, in queue order.
    app.onUpdate.dispatch(16);
    // The job queued by a completion waits for a later update.
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4}));
    // This lets the worker finish the job queued by completion 0, so that the next update can run
    // its completion.
    pool.waitIdle();
    app.onUpdate.dispatch(16);
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4, 99}));
    EXPECT_EQ(pool.pending(), 0u);
}

// An exception from a completion leaves update. Completions queued after it stay pending until the
// next update call.
TEST(ThreadPool, ACompletionThatThrowsLeavesTheRestForTheNextUpdate) {
    testsupport::FakeNative fake;
    lime::app::Application app;
    lime_window_config config{};
    app.addWindow(std::make_shared<lime::ui::Window>(app, fake.table().lime_window_create(&config), "t"));
    ThreadPool pool;
    bool second = false;
    pool.queue([] {}, [] { throw std::runtime_error("first"); });
    pool.queue([] {}, [&] { second = true; });
    pool.waitIdle();
    // update is called directly here rather than through onUpdate, so the exception reaches the
    // test.
    EXPECT_THROW(pool.update(), std::runtime_error);
    EXPECT_FALSE(second);
    pool.update();
    EXPECT_TRUE(second);
}

// Exceptions thrown by work of any type, whether std::bad_alloc or a plain int, do not escape. The
// job's completion still runs and the worker moves on to the next job.
TEST(ThreadPool, AWorkThatThrowsStillCompletesAndTheWorkerGoesOn) {
    testsupport::FakeNative fake;
    lime::app::Application app;
    ThreadPool atOnce;
    bool completedInline = false;
    // Without a window, the throwing work is run inline, yet queue itself does not throw and the
    // completion runs at once.
    atOnce.queue([] { throw std::bad_alloc(); }, [&] { completedInline = true; });
    EXPECT_TRUE(completedInline);

    lime_window_config config{};
    app.addWindow(std::make_shared<lime::ui::Window>(app, fake.table().lime_window_create(&config), "t"));
    ThreadPool pool;
    std::vector<int> completed;
    bool secondRan = false;
    pool.queue([] { throw std::bad_alloc(); }, [&] { completed.push_back(1); });
    pool.queue([] { throw 7; }, [&] { completed.push_back(2); });
    pool.queue([&] { secondRan = true; }, [&] { completed.push_back(3); });
    pool.waitIdle();
    app.onUpdate.dispatch(16);
    // The completions of failed jobs keep their queue order alongside the job that succeeded.
    EXPECT_EQ(completed, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(secondRan);
}

} // namespace
