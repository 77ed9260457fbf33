#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Resources.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayer =
    R"({"playerName":"老玩家","selectSkinName":"js4","coinsNumber":500})";

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder = fs::temp_directory_path() / ("swarm-app-bad-input-" + std::to_string(::getpid()) +
                                              "-" + std::to_string(random()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    // Runs the game as main() would after parsing, with stderr captured.
    int Run(const std::vector<std::string_view>& args, std::string& err) const {
        const app::CommandLineResult parsed = app::ParseCommandLine(args);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        ::testing::internal::CaptureStderr();
        const int code = app::Run(parsed.options);
        err = ::testing::internal::GetCapturedStderr();
        return code;
    }
    fs::path folder;
};

// A script or a scene name that cannot be used stops the run before the first frame, with the
// reason on stderr and exit code 2; the player's profile is not touched.
TEST_F(BadInputTest, UnusableScriptOrSceneStopsBeforeAnyFrameAndKeepsTheProfile) {
    struct Case {
        const char* what;
        std::string script;  // empty: none given
        const char* scene;
        std::string message;
    };
    const std::string bad = Write("bad.txt", "0.5 pointer down 1 2\n1 key down Q\n").string();
    const std::string missing = (folder / "none.txt").string();
    const std::string folderScript = folder.string();
    const Case cases[] = {
        {"bad line", bad, "Welcome", "bad.txt: line 2: unknown key 'Q'"},
        {"missing script", missing, "Welcome", "none.txt"},
        {"a folder as the script", folderScript, "Welcome", folderScript},
        {"an endless device as the script", "/dev/zero", "Welcome",
         "/dev/zero: not a regular file, not read"},
        {"unknown scene", "", "Nowhere", "unknown scene 'Nowhere'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = folder / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        std::ofstream(data / "PlayData.txt") << kPlayer;
        const std::string dataArg = data.string();
        std::vector<std::string_view> args = {"--headless", "--frames",   "5",    "--scene",
                                              c.scene,      "--data-dir", dataArg};
        if (!c.script.empty()) {
            args.push_back("--input-script");
            args.push_back(c.script);
        }
        std::string err;
        EXPECT_EQ(Run(args, err), 2);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(engine::Files::ReadAll(data / "PlayData.txt"), kPlayer);
    }
}

// A data folder that cannot be made: the game still plays, keeps the profile in memory and says
// once that it saves nothing (no lock can be taken there either).
TEST_F(BadInputTest, UnwritableDataFolderStillPlaysAndSaysWhatIsNotSaved) {
    Write("file", "a file where the data folder should be");
    const std::string data = (folder / "file" / "data").string();
    std::string err;
    EXPECT_EQ(Run({"--headless", "--scene", "Welcome", "--frames", "5", "--data-dir", data}, err),
              0);
    for (const char* line : {"files: cannot create data folder", "/data cannot be locked (",
                             "this one plays with the profile in memory and saves nothing"}) {
        EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;
    }
    EXPECT_FALSE(fs::exists(data));
}

// Names that are not valid UTF-8 (a stray byte, a cut sequence, an overlong form, a surrogate)
// reach the report with U+FFFD in place of the bad bytes; good names stay as they are.
TEST_F(BadInputTest, BrokenUtf8NamesGiveValidJson) {
    fs::create_directories(folder / "assets" / "Resources");
    Write("assets/Resources/PlayerName.txt",
          "\xff\xfe"
          "Bot\nEnd\xc3\n\xc0\xaf\n\xed\xa0\x80\n\xe7\x8e\xa9\xe5\xae\xb6");
    const std::string assets = (folder / "assets").string();
    const std::string data = (folder / "data").string();
    std::string err;
    const std::filesystem::path resourcesBefore = engine::Resources::Root();
    ::testing::internal::CaptureStdout();
    const int code =
        Run({"--headless", "--frames", "5", "--json", "--assets", assets, "--data-dir", data}, err);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << err;
    // The next run in this process reads the game's own resources again.
    EXPECT_EQ(engine::Resources::Root(), resourcesBefore);
    const auto report = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << out;
    std::set<std::string> names;
    for (const auto& body : report["gameBodyList"])
        names.insert(body["name"].get<std::string>());
    const std::set<std::string> expected = {
        "hello world",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): split so "B" is no hex digit.
        "\xEF\xBF\xBD\xEF\xBF\xBD"
        "Bot",
        "End\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
        "\xe7\x8e\xa9\xe5\xae\xb6"};
    for (const std::string& name : names)
        EXPECT_TRUE(expected.count(name)) << name;
    EXPECT_GT(names.size(), 3u);
}

}  // namespace
