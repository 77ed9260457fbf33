#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Class-wide state lives for the whole process and outlasts scene loads. Every module that owns
// some registers one reset here, and ResetAll puts all of it back to how a fresh process finds
// it: before a match of a batch that shares its process, and before every test.
//
// Registration is explicit (each layer calls its modules' Register in a fixed order) rather than
// by static initialisers: a static library drops a translation unit nothing refers to, and the
// order of initialisers across files is unspecified.
class StaticContext {
public:
    // `seed` is the seeded generator's; most resets ignore it.
    using Reset = void (*)(std::uint64_t seed);

    // A module registered again keeps its first place and takes the new reset.
    static void Register(std::string_view module, Reset reset);
    // Every reset, in the order the modules were first registered.
    static void ResetAll(std::uint64_t seed);
    static std::vector<std::string> Modules();
};

}  // namespace engine
