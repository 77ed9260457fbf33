/*
 * Starts the real game as a child process under different language settings and checks what shows
 * from outside: the JSON report, the exit status, the error text and the language kept in
 * prefs.db. The fixture names a temporary folder per test, and a counter hands out numbered
 * subfolders in it. Headless matches get a new subfolder each, so none sees another's preferences,
 * while the window test gives one subfolder to a series of starts to check what carries over.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "engine/platform/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;

class LanguageRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder = fs::temp_directory_path() / ("swarm-app-language-" + std::to_string(::getpid()) +
                                              "-" + std::to_string(random()));
    }
    void TearDown() override {
        // The error_code overload reports a file system error instead of throwing, so a failed
        // cleanup does not fail the test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // A whole match of the real binary, each run on a fresh data folder.
    std::string Match(std::vector<std::string> extra) {
        const fs::path data = folder / std::to_string(runs++);
        std::vector<std::string> args{"--headless", "--until-end", "--json",     "--quiet",
                                      "--seed",     "2",           "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        apptest::GameProcess game(args);
        EXPECT_TRUE(game.started());
        const int status = game.Wait();
        // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first. An
        // ASSERT cannot be used in a function that returns a string.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.err;
        return game.out;
    }
    fs::path folder;
    int runs = 0;
};

// The rows a check reads from outside: Chinese without the flag (the stored answers), English
// with it, and nothing else of the report changes.
TEST_F(LanguageRunTest, ChineseByDefaultEnglishRowsWithTheFlag) {
    const std::string plain = Match({});
    // The outputs are compared whole, so the report must hold nothing that varies between runs,
    // such as the data folder's path.
    EXPECT_EQ(Match({"--lang", "zh"}), plain);
    const std::string english = Match({"--lang=en"});
    const nlohmann::json zh = nlohmann::json::parse(plain);
    const nlohmann::json en = nlohmann::json::parse(english);
    // Both checks guard what follows: back() on an empty array is undefined, and the loop uses one
    // index for both lists.
    ASSERT_EQ(zh["results"].size(), en["results"].size());
    ASSERT_FALSE(zh["results"].empty());
    const nlohmann::json& mineZh = zh["results"].back();
    const nlohmann::json& mineEn = en["results"].back();
    EXPECT_EQ(mineZh["name"], "你");
    EXPECT_EQ(mineEn["name"], "You");
    EXPECT_EQ(zh["results"][0]["rank"], "第1名");
    EXPECT_EQ(en["results"][0]["rank"], "1st");
    EXPECT_EQ(en["results"][1]["rank"], "2nd");
    EXPECT_EQ(en["results"][2]["rank"], "3rd");
    // The match itself is the same: only the rows' words differ.
    nlohmann::json zhRest = zh, enRest = en;
    zhRest.erase("results");
    enRest.erase("results");
    EXPECT_EQ(zhRest, enRest);
    for (std::size_t i = 0; i < zh["results"].size(); ++i) {
        EXPECT_EQ(zh["results"][i]["score"], en["results"][i]["score"]);
        EXPECT_EQ(zh["results"][i]["reward"], en["results"][i]["reward"]);
    }
}

TEST_F(LanguageRunTest, UnknownLanguageExitsTwoWithTheUsage) {
    // The flag takes no other case and no region suffix, although the window start accepts a
    // locale such as zh_CN.UTF-8 from LANG.
    for (const char* bad : {"fr", "ZH", "", "zh-CN"}) {
        SCOPED_TRACE(bad);
        apptest::GameProcess game({"--headless", std::string("--lang=") + bad});
        const int status = game.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
        EXPECT_NE(game.err.find("usage: swarm-arena"), std::string::npos) << game.err;
        EXPECT_NE(game.err.find("--lang"), std::string::npos);
    }
}

}  // namespace

// The window on a first start takes the system's language and keeps it in the preferences; a
// later start on another locale keeps the choice, and --lang holds for one run without storing.
TEST_F(LanguageRunTest, WindowChoosesFromTheLocaleOnceAndKeepsIt) {
    struct Start {
        const char* locale;
        std::vector<std::string> extra;
        // Null means that the key must be absent after the run.
        const char* stored;
    };
    struct Case {
        const char* what;
        std::vector<Start> starts;
    };
    const char* lang = std::getenv("LANG");
    // Copied, because a later setenv may overwrite the text that getenv points to.
    const std::string savedLang = lang ? lang : "";
    // In the last case the first start runs in English on a Chinese system and stores nothing, so
    // the second start still counts as a first one and stores "en" from en_GB.
    const Case cases[] = {
        {"Chinese system", {{"zh_CN.UTF-8", {}, "zh"}, {"en_US.UTF-8", {}, "zh"}}},
        {"English system", {{"en_US.UTF-8", {}, "en"}, {"zh_TW.UTF-8", {}, "en"}}},
        {"no locale", {{"", {}, "en"}}},
        {"flag for one run", {{"zh_CN.UTF-8", {"--lang", "en"}, nullptr}, {"en_GB", {}, "en"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = folder / std::to_string(runs++);
        for (const Start& start : c.starts) {
            // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared before LANG is
            // set for the child to inherit.
            SCOPED_TRACE(start.locale);
            ::unsetenv("LC_ALL");
            ::unsetenv("LC_MESSAGES");
            ::setenv("LANG", start.locale, 1);
            std::vector<std::string> args{
                "--software", "--frames",   "2", "--screenshot", (folder / "shot.png").string(),
                "--data-dir", data.string()};
            args.insert(args.end(), start.extra.begin(), start.extra.end());
            apptest::GameProcess game(args, /*offscreen=*/true);
            const int status = game.Wait();
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.err;
            // Opened only after the game has exited, so its writes are over.
            std::unique_ptr<engine::SqlitePrefsStore> prefs =
                engine::SqlitePrefsStore::OpenReadOnly(data / "prefs.db");
            ASSERT_TRUE(prefs);
            if (start.stored) {
                EXPECT_EQ(prefs->GetString("swarmLanguage"), start.stored);
            } else {
                EXPECT_FALSE(prefs->HasKey("swarmLanguage"));
            }
        }
    }
    // Here lang only tells whether the variable was set at all; an unset LANG is removed again,
    // not left empty.
    if (lang) {
        ::setenv("LANG", savedLang.c_str(), 1);
    } else {
        ::unsetenv("LANG");
    }
}
