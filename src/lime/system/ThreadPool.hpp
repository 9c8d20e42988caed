// lime.system.ThreadPool: reads local files off the main thread. At most one worker thread,
// started with the first queued job; jobs run one after another in queue order. Each job's
// completion runs on the main thread during the current application's next update. While no
// window exists (no current application, or it has no window yet) a job and its completion run
// at once on the calling thread.
//
// The work function runs on the worker and must touch nothing but its own captures; the
// completion may use anything of the main thread. A work function that throws (an allocation
// that fails, say) ends there, and its completion runs all the same: it tells a job that failed
// by the results the work did not leave.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace lime::app {
class Application;
}

namespace lime::system {

class ThreadPool {
public:
    using Work = std::function<void()>;
    using Completion = std::function<void()>;

    ThreadPool() = default;
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The pool of the media layer's file reads.
    static ThreadPool& shared();

    // Main thread only.
    void queue(Work work, Completion completion);
    // Runs, in queue order, the completions of the jobs that had finished when it was called;
    // main thread only. Called from the application's update; a completion that throws leaves
    // the later ones for the next call.
    void update();
    // Blocks until the worker has run every queued job (their completions may still wait).
    void waitIdle();
    // Jobs queued and not yet completed on the main thread.
    size_t pending() const;
    bool hasWorker() const { return worker_.joinable(); }
    // Waits for the worker, then forgets every job whose completion has not run, and the
    // application it listened to. Main thread only; for the layer's reset.
    void reset();

private:
    struct Job {
        Work work;
        Completion completion;
        bool done = false;
    };
    bool deferring();
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_; // in queue order; done ones wait at the front for update()
    size_t next_ = 0;      // index in jobs_ of the next job for the worker
    bool stopping_ = false;
    std::thread worker_;
    // The application whose updates run the completions, and its listener's token (expired once
    // that application is gone).
    const app::Application* listening_ = nullptr;
    std::weak_ptr<int> listenToken_;
};

} // namespace lime::system
