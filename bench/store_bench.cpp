// Cost of the progress store and the analytics outbox on the frame. A write is one committed
// SQLite transaction (WAL, synchronous=NORMAL: no fsync per commit); a read is a map lookup.
// The files go to ZEMBRIK_BENCH_DIR when set (point it at the storage you care about),
// otherwise to the system temp directory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/analytics/OutboxAnalytics.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteIntStore.h"

namespace {

namespace fs = std::filesystem;

constexpr double frameSeconds = 1.0 / 60.0;

fs::path benchDir() {
    const char* chosen = std::getenv("ZEMBRIK_BENCH_DIR");
    fs::path base =
        chosen != nullptr && *chosen != '\0' ? fs::path(chosen) : fs::temp_directory_path();
    return base / ("zembrik-bench-" + std::to_string(::getpid()));
}

double writeSecondsPerOp = 0;  // measured by BM_StoreWrite, reported by main

void BM_StoreWrite(benchmark::State& state) {
    auto store = zk::SqliteIntStore::open(benchDir());
    // A realistic working set: the game's keys plus a few hundred composed ones.
    for (int n = 0; n < 300; ++n)
        store->writeInt("Timer" + std::to_string(n), n % 4);
    std::int32_t value = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        store->writeInt("Cash", ++value);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    writeSecondsPerOp = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["frame_share_pct"] = 100.0 * writeSecondsPerOp / frameSeconds;
}
BENCHMARK(BM_StoreWrite);

// Every write on a full disk fails, late, when its commit reaches the journal: the process may
// not grow any file (RLIMIT_FSIZE 0, as the kernel refuses a full disk's writes). Each write is a
// new key, so the held backlog grows by one per write: the cost per write must stay flat.
double fullDiskSecondsPerOp = 0;

void BM_StoreWriteFullDisk(benchmark::State& state) {
    auto store = zk::SqliteIntStore::open(benchDir());
    for (int n = 0; n < 300; ++n)
        store->writeInt("Timer" + std::to_string(n), n % 4);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
    std::int64_t n = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        store->writeInt("Key" + std::to_string(++n), 1);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    fullDiskSecondsPerOp = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["held"] = static_cast<double>(store->heldWrites());
    store.reset();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
}
BENCHMARK(BM_StoreWriteFullDisk)->Iterations(20000);

void BM_StoreRead(benchmark::State& state) {
    auto store = zk::SqliteIntStore::open(benchDir());
    for (int n = 0; n < 300; ++n)
        store->writeInt("Timer" + std::to_string(n), n % 4);
    store->writeInt("Cash", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->readInt("Cash"));
}
BENCHMARK(BM_StoreRead);

void BM_OutboxEvent(benchmark::State& state) {
    zk::OutboxAnalytics outbox(benchDir());
    for (auto _ : state)
        outbox.logEvent("level_start", "offroad_q4n", 5);
}
BENCHMARK(BM_OutboxEvent);

}  // namespace

int main(int argc, char** argv) {
    zk::Log::setEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(benchDir(), ec);
    if (writeSecondsPerOp > 0) {
        const double share = writeSecondsPerOp / frameSeconds;
        std::printf("one store write: %.1f us = 1/%.0f of a 16.7 ms frame (goal: under 1/50)\n",
                    writeSecondsPerOp * 1e6, 1.0 / share);
    }
    if (writeSecondsPerOp > 0 && fullDiskSecondsPerOp > 0) {
        std::printf("one store write on a full disk: %.1f us = %.2f times a normal write\n",
                    fullDiskSecondsPerOp * 1e6, fullDiskSecondsPerOp / writeSecondsPerOp);
    }
    return 0;
}
