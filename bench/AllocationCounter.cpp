#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWARM_COUNT_THROUGH_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SWARM_COUNT_THROUGH_SANITIZER 1
#endif

#if defined(SWARM_COUNT_THROUGH_SANITIZER)
#include <sanitizer/allocator_interface.h>
#endif

namespace {

std::atomic<std::size_t> gAllocations{0};
std::atomic<int> gCounting{0};       // nested counters are fine
std::atomic<int> gTracing{0};        // counters alive with their trace on
thread_local bool tTracing = false;  // the trace's own allocations are not traced again

void Trace(std::size_t size) {
    if (tTracing) return;
    tTracing = true;
    char head[64];
    const int n = std::snprintf(head, sizeof head, "-- allocation of %zu bytes\n", size);
    if (n > 0) (void)!write(STDERR_FILENO, head, static_cast<std::size_t>(n));
    void* frames[32];
    const int depth = backtrace(frames, 32);
    // Frame 0 is this function, 1 the counter, 2 the allocator.
    if (depth > 3) backtrace_symbols_fd(frames + 3, depth - 3, STDERR_FILENO);
    tTracing = false;
}

void Counted(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed) <= 0) return;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTracing.load(std::memory_order_relaxed) > 0) Trace(size);
}

}  // namespace

#if defined(SWARM_COUNT_THROUGH_SANITIZER)

namespace {
void OnMalloc(const volatile void*, std::size_t size) {
    Counted(size);
}
void OnFree(const volatile void*) {}
[[maybe_unused]] const int gHooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

#else

// glibc's allocator under its own names: the executable's malloc family wraps it, and everything
// in the process (operator new, strdup, the C library) calls the wrappers.
extern "C" {
// glibc's own names for its allocator: reserved, and meant to be called from a wrapper like this.
// NOLINTBEGIN(bugprone-reserved-identifier)
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void* __libc_valloc(std::size_t size) noexcept;
void* __libc_pvalloc(std::size_t size) noexcept;
// NOLINTEND(bugprone-reserved-identifier)

void* malloc(std::size_t size) noexcept {
    Counted(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Counted(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
    Counted(size);
    return __libc_realloc(block, size);
}
void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) return nullptr;
    return realloc(block, bytes);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Counted(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = memalign(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    Counted(size);
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
    Counted(size);
    return __libc_pvalloc(size);
}
}

#endif

namespace bench {

namespace {
bool TraceWanted() {
    static const bool wanted = [] {
        const char* v = std::getenv("SWARM_ALLOC_TRACE");
        if (!v || !*v || *v == '0') return false;
        void* warm[1];
        backtrace(warm, 1);  // its first call loads the unwinder, which allocates
        return true;
    }();
    return wanted;
}
}  // namespace

CountAllocations::CountAllocations(bool trace)
    : start_(gAllocations.load()), traced_(trace && TraceWanted()) {
    if (traced_) gTracing.fetch_add(1);
    gCounting.fetch_add(1);
}
CountAllocations::~CountAllocations() {
    gCounting.fetch_sub(1);
    if (traced_) gTracing.fetch_sub(1);
}
std::size_t CountAllocations::count() const {
    return gAllocations.load() - start_;
}

void TraceNote(const char* line) {
    if (!TraceWanted()) return;
    (void)!write(STDERR_FILENO, line, std::strlen(line));
    (void)!write(STDERR_FILENO, "\n", 1);
}

}  // namespace bench
