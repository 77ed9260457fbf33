/*
 * Checks how app::ParseCommandLine turns arguments into options or an error text, without starting
 * the game. One test reads the options of accepted lines; the other walks a table of refused lines
 * and looks for a telling part of each error.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace {

app::CommandLineResult Parse(std::vector<std::string_view> args) {
    return app::ParseCommandLine(args);
}

TEST(CommandLineTest, GoodLines) {
    // A value may come as the next argument or after an equals sign; this line mixes both.
    auto r = Parse({"--headless", "--frames", "120", "--seed=42", "--data-dir", "/tmp/x"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120u);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_TRUE(Parse({}).ok());
    EXPECT_TRUE(Parse({"--help"}).options.help);
    auto batch =
        Parse({"--matches", "1000", "--jobs=8", "--mode", "battle", "--until-end", "--json"});
    ASSERT_TRUE(batch.ok()) << batch.error;
    EXPECT_EQ(batch.options.matches, 1000u);
    EXPECT_EQ(batch.options.jobs, 8u);
    EXPECT_EQ(batch.options.mode, "battle");
    EXPECT_TRUE(batch.options.untilEnd && batch.options.json);
    // --soak passes because --matches is there; alone it is refused in the table below.
    auto soak = Parse({"--matches", "10", "--soak", "--step", "0.02"});
    ASSERT_TRUE(soak.ok()) << soak.error;
    EXPECT_TRUE(soak.options.soak);
    EXPECT_FLOAT_EQ(soak.options.step, 0.02f);
    // --input-script passes here without --headless, beside --screenshot; on its own it is refused
    // below.
    auto window = Parse({"--verbose", "--screenshot", "s.png", "--input-script", "pause.txt"});
    ASSERT_TRUE(window.ok()) << window.error;
    EXPECT_TRUE(window.options.verbose);
    EXPECT_EQ(window.options.inputScript, std::filesystem::path("pause.txt"));
    EXPECT_FALSE(Parse({}).options.verbose);
    EXPECT_EQ(Parse({"--lang", "en"}).options.lang, "en");
    EXPECT_EQ(Parse({"--lang=zh"}).options.lang, "zh");
    // Without --lang the option stays empty, which sets it apart from both accepted values.
    EXPECT_EQ(Parse({}).options.lang, "");
}

TEST(CommandLineTest, BadLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string_view> args;
        // Only a part of the expected error, so the wording around it is free to change.
        std::string_view message;
    };
    // "-5" counts as the value of --frames and is quoted back, not read as another option. "12x"
    // fails though it starts with digits, and the long seed fits no 64-bit integer.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "whole number of frames, not 'ten'"},
        {{"--frames", "-5"}, "not '-5'"},
        {{"--frames", "12x"}, "not '12x'"},
        {{"--seed", "99999999999999999999999"}, "--seed needs a whole number"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"headless"}, "unknown option 'headless'"},
        {{"--mode", "survival"}, "--mode is relaxing or battle"},
        {{"--lang", "fr"}, "--lang is zh or en, not 'fr'"},
        {{"--lang"}, "--lang needs a value"},
        {{"--matches", "0"}, "number of matches above 0"},
        {{"--jobs", "1000"}, "from 1 to 256"},
        {{"--step", "0"}, "above 0 and at most 1/3, not '0'"},
        {{"--step", "0.5"}, "not '0.5'"},
        {{"--step", "nan"}, "not 'nan'"},
        {{"--soak"}, "--soak needs --matches"},
        {{"--input-script", "s.txt"}, "--input-script needs --headless"},
        {{"--dialog-answer", "yes"}, "--dialog-answer needs --headless"},
        {{"--verbose", "--quiet"}, "contradict"},
        {{"--verbose=yes"}, "--verbose takes no value"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        // EXPECT, not ASSERT, so that the rows after a failing one still run.
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

}  // namespace
