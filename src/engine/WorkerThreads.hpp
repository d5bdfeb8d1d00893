#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <vector>

namespace zalvek {

// How many threads a call may split independent work over: the CPUs the process may run on,
// counted once, at most eight (more buy little for the rasters and grids here and crowd a shared
// machine), and one where the count is unknown. With one, no worker thread is ever started.
unsigned workerCount();

// How many of `threads` threads `work` units deserve when one thread should get at least
// `perThread` of them: handing a part to another thread costs more than a little work.
inline unsigned threadsFor(std::size_t work, std::size_t perThread, unsigned threads) {
    return static_cast<unsigned>(std::clamp<std::size_t>(work / std::max<std::size_t>(perThread, 1), 1,
                                                         std::max(threads, 1u)));
}

namespace detail {

// Runs part(context, i) for i = 0 .. parts - 1: part 0 on the calling thread while the process's
// kept worker threads take the others, then the calling thread takes any part no worker has
// started, and returns when every part has ended.
// A frame splits its layers this way several times; starting fresh threads for each split cost
// about as much as the work of a small one.
void runOnWorkers(unsigned parts, void (*part)(const void* context, unsigned index), const void* context);

}  // namespace detail

// Runs work(part, parts) for part = 0 .. parts - 1, part 0 on the calling thread and the others
// on worker threads or, where none is free, on the calling thread too, and returns when all are
// done. The parts must touch disjoint data; with parts = 1 nothing but the calling thread runs.
// Calls may nest and may come from several threads at once. The first part's exception, in part
// order, is rethrown after every part has ended.
template <typename Work>
void runParts(unsigned parts, Work&& work) {
    parts = std::max(parts, 1u);
    std::vector<std::exception_ptr> failures(parts);
    const auto guarded = [&](unsigned part) {
        try {
            work(part, parts);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    if (parts > 1) {
        detail::runOnWorkers(
            parts, [](const void* context, unsigned part) { (*static_cast<decltype(&guarded)>(context))(part); },
            &guarded);
    } else {
        guarded(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

// The rows first .. last - 1 of part `part` of `parts` equal blocks of `count` rows.
struct RowBlock {
    std::size_t first;
    std::size_t last;
};

inline RowBlock rowBlock(std::size_t count, unsigned part, unsigned parts) {
    return {count * part / parts, count * (part + 1) / parts};
}

}  // namespace zalvek
