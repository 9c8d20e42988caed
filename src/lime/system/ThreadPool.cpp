#include "lime/system/ThreadPool.hpp"

#include "lime/app/Application.hpp"

namespace lime::system {

namespace {
// A job's failure is its completion's to see, in what the work left in its captures (a read that
// did not finish leaves no bytes): escaping the worker it would end the program.
void runWork(const ThreadPool::Work& work) {
    try {
        work();
    } catch (...) {
    }
}
} // namespace

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool;
    return pool;
}

bool ThreadPool::deferring() {
    app::Application* app = app::Application::current();
    if (!app || !app->window) return false;
    if (listening_ != app || listenToken_.expired()) {
        listening_ = app;
        listenToken_ = app->onUpdate.add([this](double) { update(); });
    }
    return true;
}

void ThreadPool::queue(Work work, Completion completion) {
    if (!deferring()) {
        runWork(work);
        completion();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(work), std::move(completion)});
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    wake_.notify_one();
}

void ThreadPool::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || next_ < jobs_.size(); });
        if (stopping_) return;
        Work work = std::move(jobs_[next_].work);
        lock.unlock();
        runWork(work);
        lock.lock();
        jobs_[next_].done = true;
        ++next_;
        if (next_ == jobs_.size()) idle_.notify_all();
    }
}

void ThreadPool::update() {
    // Only what had finished when this update began: a job queued or finished meanwhile waits for
    // the next update, however fast the worker is.
    size_t ready = 0;
    {
        std::lock_guard lock(mutex_);
        while (ready < jobs_.size() && jobs_[ready].done) ++ready;
    }
    for (; ready > 0; --ready) {
        Completion completion;
        {
            std::lock_guard lock(mutex_);
            completion = std::move(jobs_.front().completion);
            jobs_.pop_front();
            --next_;
        }
        completion();
    }
}

void ThreadPool::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return next_ == jobs_.size(); });
}

void ThreadPool::reset() {
    waitIdle();
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(jobs_);
        next_ = 0;
    }
    listening_ = nullptr;
    listenToken_.reset();
}

size_t ThreadPool::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

} // namespace lime::system
