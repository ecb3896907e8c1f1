#pragma once

// Counts every heap allocation in the benchmark program by replacing the global allocation
// functions (the no-throw and aligned-less array forms call these). Include this header in
// exactly one file of a program: each benchmark is its own program.
//
// To find where a frame allocates, a benchmark can arm `bench::AllocationTrace` around the
// code it measures: while armed, each allocation's call stack is kept in a fixed buffer (no
// allocation of its own; a stack seen again is counted), and `report` prints the kept stacks to
// stderr as the program's offsets, which `addr2line -f -C -e <program>` turns into functions and
// lines.
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> allocationCount{0};

class AllocationTrace {
  public:
    static constexpr int kStacks = 32;
    static constexpr int kDepth = 16;

    // backtrace() loads the unwinder on its first call, which allocates: warm it up before
    // arming.
    static void prepare() {
        void* frames[2];
        backtrace(frames, 2);
    }
    // Only the arming thread's allocations are kept (the asset loader runs beside it).
    static void arm() {
        kept_ = 0;
        owner_ = pthread_self();
        armed_.store(true, std::memory_order_release);
    }
    static void disarm() { armed_.store(false); }
    static int kept() { return kept_; }
    [[gnu::noinline]] static void record() {
        if (!armed_.load(std::memory_order_acquire) || !pthread_equal(owner_, pthread_self()) ||
            busy_)
            return;
        busy_ = true;
        void* frames[kDepth];
        const int depth = backtrace(frames, kDepth);
        // The same place allocating again only counts up.
        for (int i = 0; i < kept_; ++i) {
            if (depth_[i] == depth && std::equal(frames, frames + depth, stacks_[i])) {
                ++count_[i];
                busy_ = false;
                return;
            }
        }
        if (kept_ < kStacks) {
            std::copy(frames, frames + depth, stacks_[kept_]);
            depth_[kept_] = depth;
            count_[kept_] = 1;
            ++kept_;
        }
        busy_ = false;
    }
    static void report(const char* what) {
        std::fprintf(stderr, "-- %s: %d allocation stack(s)\n", what, kept_);
        std::fflush(stderr);
        for (int i = 0; i < kept_; ++i) {
            std::fprintf(stderr, "-- stack %d: %d time(s)\n", i, count_[i]);
            std::fflush(stderr);
            // Skips the counter's own two frames (record and operator new).
            if (depth_[i] > 2) backtrace_symbols_fd(stacks_[i] + 2, depth_[i] - 2, STDERR_FILENO);
        }
    }

  private:
    static inline std::atomic<bool> armed_{false};
    static inline pthread_t owner_{};
    static inline bool busy_ = false;
    static inline int kept_ = 0;
    static inline int depth_[kStacks] = {};
    static inline int count_[kStacks] = {};
    static inline void* stacks_[kStacks][kDepth] = {};
};
}  // namespace bench

// Kept out of line: inlined into callers, GCC pairs malloc with delete and warns.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    bench::AllocationTrace::record();
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}
[[gnu::noinline]] void operator delete[](void* block) noexcept {
    std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
[[gnu::noinline]] void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
