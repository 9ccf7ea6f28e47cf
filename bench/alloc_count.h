#pragma once
// Counts every heap allocation of the process at the C allocator: malloc, calloc, realloc,
// memalign, aligned_alloc, posix_memalign, valloc and pvalloc are defined here and go on to
// glibc's own (__libc_*). The executable's definitions take the place of the C library's for
// every library loaded into the process (symbol interposition), so operator new and aligned
// new (which call malloc and aligned_alloc inside libstdc++), SDL, Bullet, SQLite and the GL
// driver are all counted. Include this header in exactly one source file of a benchmark.
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace bench {

inline std::atomic<uint64_t> g_allocations{0};
inline uint64_t allocations() { return g_allocations.load(std::memory_order_relaxed); }
// While above zero, each allocation prints where it came from (to stderr) and counts down: how
// to find what still allocates in a frame that should not.
inline std::atomic<int> g_trace_left{0};
inline thread_local bool t_tracing = false;

inline void count_allocation() {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_trace_left.load(std::memory_order_relaxed) > 0 && !t_tracing) {
    t_tracing = true;
    if (g_trace_left.fetch_sub(1) > 0) {
      void* frames[24];
      const int n = backtrace(frames, 24);
      static const char kLine[] = "---- allocation\n";
      ssize_t ignored = write(2, kLine, sizeof kLine - 1);
      (void)ignored;
      backtrace_symbols_fd(frames, n, 2);
    }
    t_tracing = false;
  }
}

// Traces the next `n` allocations (see above).
inline void trace_allocations(int n) {
  void* warm[2];
  backtrace(warm, 2);  // the first call loads the unwinder, which allocates
  g_trace_left.store(n);
}

// Whether the hooks see allocations made through each path; false means the figures miss some.
inline bool hooks_see_every_path() {
  bool ok = true;
  const auto sees = [&](auto&& make) {
    const uint64_t before = allocations();
    make();
    ok = ok && allocations() > before;
  };
  // Kept in a volatile place, so that the compiler cannot leave out an allocation and its free.
  static void* volatile kept = nullptr;
  sees([] {
    kept = new int(1);
    delete static_cast<int*>(kept);
  });
  sees([] {
    kept = ::operator new (64, std::align_val_t{64});
    ::operator delete (kept, std::align_val_t{64});
  });
  sees([] {
    kept = std::malloc(16);
    std::free(kept);
  });
  sees([] {
    kept = std::calloc(2, 16);
    std::free(kept);
  });
  sees([] {
    kept = std::realloc(nullptr, 16);
    std::free(kept);
  });
  sees([] {
    kept = std::aligned_alloc(64, 64);
    std::free(kept);
  });
  sees([] {
    void* p = nullptr;
    if (posix_memalign(&p, 64, 64) == 0) kept = p;
    std::free(kept);
  });
  return ok;
}

}  // namespace bench

// AddressSanitizer brings its own allocator: under it nothing is counted (and the check above
// says so).
#ifndef __SANITIZE_ADDRESS__
extern "C" {

void* malloc(size_t n) {
  bench::count_allocation();
  return __libc_malloc(n);
}

void* calloc(size_t n, size_t size) {
  bench::count_allocation();
  return __libc_calloc(n, size);
}

void* realloc(void* p, size_t n) {
  bench::count_allocation();
  return __libc_realloc(p, n);
}

void free(void* p) { __libc_free(p); }

void* memalign(size_t align, size_t n) {
  bench::count_allocation();
  return __libc_memalign(align, n);
}

void* aligned_alloc(size_t align, size_t n) {
  bench::count_allocation();
  return __libc_memalign(align, n);
}

int posix_memalign(void** out, size_t align, size_t n) {
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22;  // EINVAL
  bench::count_allocation();
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}

void* valloc(size_t n) {
  bench::count_allocation();
  return __libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), n);
}

void* pvalloc(size_t n) {
  bench::count_allocation();
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return __libc_memalign(page, (n + page - 1) / page * page);
}
}
#endif
