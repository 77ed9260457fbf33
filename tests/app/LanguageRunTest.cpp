#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "GameProcess.h"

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
    EXPECT_EQ(Match({"--lang", "zh"}), plain);
    const std::string english = Match({"--lang=en"});
    const nlohmann::json zh = nlohmann::json::parse(plain);
    const nlohmann::json en = nlohmann::json::parse(english);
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
