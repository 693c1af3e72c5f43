#pragma once
// Generation work split by rows over a few threads, this one among them, so a scene's ground is
// built in a fraction of the frame it would take on the main thread alone. Each row's work
// writes only its own outputs and reads nothing another row writes, so the result is the same,
// bit for bit, whatever the number of threads. An exception in any row is thrown again here,
// after every thread has finished.
#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace zk {

// Threads a generator may use at once: the main thread and up to three workers.
inline int generationThreads() {
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores), 1, 4);
}

// Calls f(row) once for every row in [0, rows).
template <class F>
void parallelRows(int rows, F&& f) {
    int threads = std::min(generationThreads(), std::max(rows, 1));
    if (threads <= 1) {
        for (int r = 0; r < rows; ++r)
            f(r);
        return;
    }
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads));
    auto band = [&](int t) {
        int from = rows * t / threads, to = rows * (t + 1) / threads;
        try {
            for (int r = from; r < to; ++r)
                f(r);
        } catch (...) {
            failures[static_cast<std::size_t>(t)] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads - 1));
    int started = 1;
    try {
        for (; started < threads; ++started)
            workers.emplace_back(band, started);
    } catch (const std::system_error&) {
        // No thread to be had: this one takes the bands left over.
    }
    for (int t = started; t < threads; ++t)
        band(t);
    band(0);
    for (std::thread& w : workers)
        w.join();
    for (const std::exception_ptr& e : failures)
        if (e) std::rethrow_exception(e);
}

}  // namespace zk
