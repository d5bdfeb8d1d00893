#include "WorkerThreads.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace zalvek {

namespace {

// The CPUs this process may run on: its affinity mask (taskset, a container's cpuset), or the
// machine's cores where the mask is unknown.
unsigned usableCpus() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
        return static_cast<unsigned>(CPU_COUNT(&cpus));
    }
    return std::thread::hardware_concurrency();
}

// One call's parts. It lives on the calling thread's stack; workers touch it only under the
// pool's lock, and the caller returns only once every part has ended and it has held the lock
// since, after which nobody can. `ended` is also read without the lock, to wait for it.
struct Batch {
    void (*part)(const void*, unsigned);
    const void* context;
    unsigned parts;
    unsigned next = 1;  // the first part nobody has taken; part 0 is the caller's
    std::atomic<unsigned> ended = 0;
};

// How long a thread that waits for work or for other threads' parts keeps looking before it
// sleeps. A frame splits its layers in quick succession, and waking a sleeping thread took 30 to
// 200 microseconds on the virtual machines measured, longer than many parts; so does waking the
// caller.
constexpr std::chrono::microseconds spinTime(250);

// Waits until done() holds or spinTime has passed, giving the core away between looks.
template <typename Done>
void spinUntil(Done&& done) {
    const auto until = std::chrono::steady_clock::now() + spinTime;
    while (!done() && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
}

// Threads started on first use and kept for the life of the process: workerCount() - 1 of them,
// as the calling thread is the last worker of every batch.
class WorkerPool {
public:
    static WorkerPool& shared() {
        static WorkerPool pool;
        return pool;
    }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    ~WorkerPool() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    void run(Batch& batch) {
        {
            const std::lock_guard lock(mutex_);
            open_.push_back(&batch);
            posted_.fetch_add(1, std::memory_order_release);
        }
        work_.notify_all();
        batch.part(batch.context, 0);
        std::unique_lock lock(mutex_);
        ++batch.ended;
        while (batch.next < batch.parts) {
            runTaken(lock, batch, take(batch));
        }
        if (batch.ended != batch.parts) {
            lock.unlock();
            spinUntil([&] { return batch.ended.load(std::memory_order_acquire) == batch.parts; });
            lock.lock();
        }
        ended_.wait(lock, [&] { return batch.ended == batch.parts; });
    }

private:
    WorkerPool() {
        const unsigned count = workerCount() - 1;
        threads_.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            try {
                threads_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                break;  // fewer workers: callers take the parts nobody else does
            }
        }
    }

    // Takes the next part of a batch with parts left; the lock is held.
    unsigned take(Batch& batch) {
        const unsigned part = batch.next++;
        if (batch.next == batch.parts) {
            open_.erase(std::find(open_.begin(), open_.end(), &batch));
        }
        return part;
    }

    // Runs a taken part without the lock and counts it ended.
    void runTaken(std::unique_lock<std::mutex>& lock, Batch& batch, unsigned part) {
        lock.unlock();
        batch.part(batch.context, part);
        lock.lock();
        if (++batch.ended == batch.parts) {
            ended_.notify_all();
        }
    }

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (open_.empty() && !stopping_) {
                const unsigned seen = posted_.load(std::memory_order_relaxed);
                lock.unlock();
                spinUntil([&] { return posted_.load(std::memory_order_acquire) != seen; });
                lock.lock();
            }
            work_.wait(lock, [&] { return stopping_ || !open_.empty(); });
            if (stopping_) {
                return;
            }
            Batch& batch = *open_.front();
            runTaken(lock, batch, take(batch));
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable ended_;
    std::deque<Batch*> open_;  // batches with parts nobody has taken, oldest first
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    std::atomic<unsigned> posted_ = 0;  // batches posted so far, to notice a new one without the lock
};

}  // namespace

unsigned workerCount() {
    static const unsigned count = std::clamp(usableCpus(), 1u, 8u);
    return count;
}

namespace detail {

void runOnWorkers(unsigned parts, void (*part)(const void*, unsigned), const void* context) {
    Batch batch{part, context, parts};
    WorkerPool::shared().run(batch);
}

}  // namespace detail

}  // namespace zalvek
