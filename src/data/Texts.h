#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PrefsStore;
}

// The languages a player can read the game in. Chinese is the game's own and every fallback.
enum class Language : std::uint8_t { zh, en };

// Every text a player reads, by id. The tables (assets: Texts/zh.json, Texts/en.json) key them
// by the names in kTextKeys (Texts.cpp); the order here is that table's order.
enum class TextId : std::uint8_t {
    title,
    languageSwitch,
    relaxingMode,
    battleMode,
    level,
    shopBuy,
    shopClose,
    shopOwned,  // a tile's state: bought, and the skin worn
    shopInUse,
    countdownReady,
    countdownGo,
    killHint,
    rankingRow,
    pauseTitle,
    pauseResume,
    pauseHome,
    resultsTitle,
    placeFirst,  // English ordinals: 1st, 21st ...
    placeSecond,
    placeThird,
    placeOther,
    resultsYou,
    resultsDefeated,
    resultsHeadingPlace,  // how the match ended for the player, over the rows
    resultsHeadingDefeated,
    resultsCoins,  // what this match credited and the balance it left
    resultsReward,
    resultsAgain,
    resultsBack,
    feedbackQuestion,
    dialogYes,
    dialogNo,
    dialogClose,
    settingsButton,
    settingsTitle,
    settingsVolume,
    settingsMute,
    settingsLanguage,
    settingsVibration,
    settingsVibrationNone,
    settingsLeftHanded,
    settingsHints,
    settingsHintsDone,
    settingsOn,
    settingsOff,
    settingsClose,
    webTurnPhone,  // the page's own notices: the page reads the same tables
    webLoading,
    webNoWebAssembly,
    webCannotStart,
    webStopped,
    webStorageFailed,
    hintSteerTouch,  // the first match's hints, one at a time
    hintSteerKeys,
    hintFollow,
    hintRing,
    hintSkillBigger,
    hintSkillSpeed,
    hintSkillFormation,
    hintsAgain,   // the welcome screen's "?": the hints again in the next match
    skillBigger,  // the skill buttons' labels
    skillSpeed,
    skillThrow,
    skillFormation,
    hudFollowers,  // what the follower counter counts
    replayWatch,   // the results panel's button: the match just played, watched again
    replayLeave,
    replaySeeking,
    replayRefused,  // a replay file that does not play, with the reason
    replaysOpen,    // the welcome screen's button to the list of replays
    replaysTitle,
    replaysNone,
    replaysRow,       // one kept replay: date, mode, place, followers
    replaysDownload,  // the web's: the newest kept replay saved as a file
    replaysFromFile,  // the web's: a replay file picked and watched
    count
};

// The named parts of a text that vary: "{name}被击杀了", "{name} is out!".
enum class Slot : std::uint8_t { name, place, count, coins, level, reason, before, after };

struct TextArg {
    TextArg(Slot s, std::string_view t) : slot(s), text(t) {}
    TextArg(Slot s, long long n) : slot(s), number(n), isNumber(true) {}
    Slot slot;
    std::string_view text;
    long long number = 0;
    bool isNumber = false;
};

// The text tables, read and checked once: a missing id, an unknown or missing placeholder or a
// damaged file is one log line each, and that id (or the whole table) reads the Chinese text of
// the build instead, so no label is ever empty.
class Texts {
public:
    static constexpr const char* kPrefsKey = "swarmLanguage";

    static Language Current();
    // Reads the tables from the resources on first use; a switch to another language bumps
    // Version(), so a screen can tell its labels are stale.
    static void SetLanguage(Language language);
    static unsigned Version();

    // The text of `id` in the current language. An id with placeholders reads with them unfilled.
    static const std::string& Get(TextId id);
    // `out` becomes the text with its placeholders filled. Allocates nothing once `out` has the
    // room: the HUD formats into strings it reserved.
    static void Format(std::string& out, TextId id, std::initializer_list<TextArg> args);
    static std::string Formatted(TextId id, std::initializer_list<TextArg> args);
    // The place in the results ("第3名", "3rd").
    static void FormatPlace(std::string& out, int place);

    // The tables from text rather than the resources (tests, damaged input). A missing table is
    // nullopt. Returns the problems found, one line each, as also logged.
    static std::vector<std::string> LoadTables(std::optional<std::string_view> zh,
                                               std::optional<std::string_view> en);
    // Back to the tables in the resources, read again on next use.
    static void Unload();
    // A fresh process: Chinese, tables kept.
    static void Reset();

    static std::optional<Language> Parse(std::string_view code);  // "zh" | "en"
    static const char* Code(Language language);
    // A locale ("zh_CN.UTF-8") or a browser's language ("zh-TW"): Chinese when it starts with "zh".
    static Language FromLocale(std::string_view locale);
    // The stored choice, or on the first start the one `locale` gives, then stored.
    static Language Choose(engine::PrefsStore& prefs, std::string_view locale);
    // The key of an id in the tables ("pause.title").
    static std::string_view Key(TextId id);
};
