/*
 * Keeps one process-wide list of named reset functions, which registration fills and ResetAll
 * walks front to back, handing each the same seed.
 */
#include "engine/core/StaticContext.h"

#include <cassert>

namespace engine {

namespace {
struct Entry {
    std::string module;
    StaticContext::Reset reset;
};

// Built on first use, so a registration from anywhere finds it ready.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void StaticContext::Register(std::string_view module, Reset reset) {
    assert(reset && "a module registers a reset function");
    // With NDEBUG the assert is gone, so a null is dropped here before ResetAll could call it.
    if (!reset) return;
    for (Entry& e : Entries()) {
        if (e.module == module) {
            e.reset = reset;
            return;
        }
    }
    Entries().push_back(Entry{std::string(module), reset});
}

void StaticContext::ResetAll(std::uint64_t seed) {
    // A reset must not register a new module: push_back may reallocate the vector under this loop.
    for (const Entry& e : Entries())
        e.reset(seed);
}

std::vector<std::string> StaticContext::Modules() {
    std::vector<std::string> names;
    names.reserve(Entries().size());
    for (const Entry& e : Entries())
        names.push_back(e.module);
    return names;
}

}  // namespace engine
