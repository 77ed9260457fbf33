#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A broken promise of the code under test: say which one and abort, so the fuzzer keeps the input.
inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
