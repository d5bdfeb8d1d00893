#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace zalvek {

// How many threads a call may split independent work over: the machine's cores, at most eight
// (more buy little for the rasters and grids here and crowd a shared machine), and one where
// the count is unknown.
inline unsigned workerCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// How many of `threads` threads `work` units deserve when one thread should get at least
// `perThread` of them: starting and joining a thread costs more than a little work.
inline unsigned threadsFor(std::size_t work, std::size_t perThread, unsigned threads) {
    return static_cast<unsigned>(std::clamp<std::size_t>(work / std::max<std::size_t>(perThread, 1), 1,
                                                         std::max(threads, 1u)));
}

// Runs work(part, parts) for part = 0 .. parts - 1, part 0 on the calling thread and the
// others on threads of their own, and returns when all are done. The parts must touch
// disjoint data; with parts = 1 nothing but the calling thread runs. The first part's
// exception, in part order, is rethrown after every part has ended.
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
    {
        std::vector<std::jthread> threads;
        threads.reserve(parts - 1);
        for (unsigned part = 1; part < parts; ++part) {
            try {
                threads.emplace_back(guarded, part);
            } catch (const std::system_error&) {
                guarded(part);  // no thread to spare: the calling thread does this part too
            }
        }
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
