#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineResets.h"
#include "engine/core/StaticContext.h"

using engine::StaticContext;

namespace {
std::vector<std::string> gCalls;
}  // namespace

// Modules run in the order they first registered, each once, with the seed; a module registered
// again keeps its place (a layer's Register may run more than once).
TEST(StaticContextTest, ResetsRunOnceEachInFirstRegistrationOrder) {
    engine::EngineResets::Register();
    StaticContext::Register("test.first", [](std::uint64_t) { gCalls.push_back("stale"); });
    StaticContext::Register("test.second", [](std::uint64_t seed) {
        gCalls.push_back("second " + std::to_string(seed));
    });
    StaticContext::Register("test.first", [](std::uint64_t seed) {
        gCalls.push_back("first " + std::to_string(seed));
    });
    engine::EngineResets::Register();

    gCalls.clear();
    StaticContext::ResetAll(7);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"first 7", "second 7"}));

    const std::vector<std::string> modules = StaticContext::Modules();
    ASSERT_FALSE(modules.empty());
    EXPECT_EQ(modules.front(), "core");  // the old scene ends before anything else is reset
    for (const std::string& m : modules)
        EXPECT_EQ(std::count(modules.begin(), modules.end(), m), 1) << m;
    const auto first = std::find(modules.begin(), modules.end(), "test.first");
    const auto second = std::find(modules.begin(), modules.end(), "test.second");
    EXPECT_LT(first, second);
}
