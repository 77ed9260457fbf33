/*
 * Holds the game's texts in two languages and fills in their placeholders. The tables are read
 * when a text is first needed: LoadTables lays the Chinese file over the built-in Chinese, then
 * the English file over that result, so a bad or absent entry still leaves something to show. Read
 * cuts each accepted text into pieces once, and Format joins them with the caller's arguments. One
 * State holds both tables, the language and a version that rises with each load, unload or switch
 * through SetLanguage.
 */
#include "src/data/Texts.h"

#include <array>
#include <cassert>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Resources.h"

// The Chinese table as it was when the game was built (generated from assets/.../zh.json): what
// every id falls back to when the files are missing or damaged.
extern const std::string_view kBuiltinChineseTexts;

namespace {

constexpr std::size_t kIds = static_cast<std::size_t>(TextId::count);
constexpr std::size_t kLanguages = 2;

// A text's placeholders, as bits of Slot.
constexpr unsigned Bit(Slot s) {
    return 1u << static_cast<unsigned>(s);
}

struct KeyInfo {
    TextId id;
    const char* key;
    unsigned slots;
};

// One row per id, with its JSON key and exactly the placeholders its text must contain. The row's
// position is the id's value, which is how Key finds it; KeysInOrder holds the build to that.
constexpr std::array<KeyInfo, kIds> kTextKeys{{
    {TextId::title, "title", 0},
    {TextId::languageSwitch, "language.switch", 0},
    {TextId::relaxingMode, "welcome.relaxing", 0},
    {TextId::battleMode, "welcome.battle", 0},
    {TextId::level, "welcome.level", Bit(Slot::level)},
    {TextId::shopBuy, "shop.buy", 0},
    {TextId::shopClose, "shop.close", 0},
    {TextId::shopOwned, "shop.owned", 0},
    {TextId::shopInUse, "shop.inUse", 0},
    {TextId::countdownReady, "countdown.ready", 0},
    {TextId::countdownGo, "countdown.go", 0},
    {TextId::killHint, "hud.killHint", Bit(Slot::name)},
    {TextId::rankingRow, "hud.rankingRow", Bit(Slot::place) | Bit(Slot::name) | Bit(Slot::count)},
    {TextId::pauseTitle, "pause.title", 0},
    {TextId::pauseResume, "pause.resume", 0},
    {TextId::pauseHome, "pause.home", 0},
    {TextId::resultsTitle, "results.title", 0},
    {TextId::placeFirst, "results.place.first", Bit(Slot::place)},
    {TextId::placeSecond, "results.place.second", Bit(Slot::place)},
    {TextId::placeThird, "results.place.third", Bit(Slot::place)},
    {TextId::placeOther, "results.place.other", Bit(Slot::place)},
    {TextId::resultsYou, "results.you", 0},
    {TextId::resultsDefeated, "results.defeated", 0},
    {TextId::resultsHeadingPlace, "results.heading.place", Bit(Slot::place)},
    {TextId::resultsHeadingDefeated, "results.heading.defeated", 0},
    {TextId::resultsCoins, "results.coins",
     Bit(Slot::coins) | Bit(Slot::before) | Bit(Slot::after)},
    {TextId::resultsReward, "results.reward", Bit(Slot::coins)},
    {TextId::resultsAgain, "results.again", 0},
    {TextId::resultsBack, "results.back", 0},
    {TextId::feedbackQuestion, "feedback.question", 0},
    {TextId::dialogYes, "dialog.yes", 0},
    {TextId::dialogNo, "dialog.no", 0},
    {TextId::dialogClose, "dialog.close", 0},
    {TextId::settingsButton, "settings.open", 0},
    {TextId::settingsTitle, "settings.title", 0},
    {TextId::settingsVolume, "settings.volume", 0},
    {TextId::settingsMute, "settings.mute", 0},
    {TextId::settingsLanguage, "settings.language", 0},
    {TextId::settingsVibration, "settings.vibration", 0},
    {TextId::settingsVibrationNone, "settings.vibrationNone", 0},
    {TextId::settingsLeftHanded, "settings.leftHanded", 0},
    {TextId::settingsHints, "settings.hints", 0},
    {TextId::settingsHintsDone, "settings.hintsDone", 0},
    {TextId::settingsOn, "settings.on", 0},
    {TextId::settingsOff, "settings.off", 0},
    {TextId::settingsClose, "settings.close", 0},
    {TextId::webTurnPhone, "web.turnPhone", 0},
    {TextId::webLoading, "web.loading", 0},
    {TextId::webNoWebAssembly, "web.noWebAssembly", 0},
    {TextId::webCannotStart, "web.cannotStart", Bit(Slot::reason)},
    {TextId::webStopped, "web.stopped", Bit(Slot::reason)},
    {TextId::webStorageFailed, "web.storageFailed", 0},
    {TextId::hintSteerTouch, "hint.steerTouch", 0},
    {TextId::hintSteerKeys, "hint.steerKeys", 0},
    {TextId::hintFollow, "hint.follow", 0},
    {TextId::hintRing, "hint.ring", 0},
    {TextId::hintSkillBigger, "hint.skillBigger", 0},
    {TextId::hintSkillSpeed, "hint.skillSpeed", 0},
    {TextId::hintSkillFormation, "hint.skillFormation", 0},
    {TextId::hintsAgain, "welcome.hints", 0},
    {TextId::skillBigger, "skill.bigger", 0},
    {TextId::skillSpeed, "skill.speed", 0},
    {TextId::skillThrow, "skill.throw", 0},
    {TextId::skillFormation, "skill.formation", 0},
    {TextId::hudFollowers, "hud.followers", 0},
    {TextId::replayWatch, "results.watch", 0},
    {TextId::replayLeave, "replay.leave", 0},
    {TextId::replaySeeking, "replay.seeking", 0},
    {TextId::replayRefused, "replay.refused", Bit(Slot::reason)},
    {TextId::replaysOpen, "welcome.replays", 0},
    {TextId::replaysTitle, "replays.title", 0},
    {TextId::replaysNone, "replays.none", 0},
    {TextId::replaysRow, "replays.row",
     Bit(Slot::name) | Bit(Slot::reason) | Bit(Slot::place) | Bit(Slot::count)},
    {TextId::replaysDownload, "replays.download", 0},
    {TextId::replaysFromFile, "replays.fromFile", 0},
}};

// A row left out fails too: the array then ends in value-initialized rows whose id is 0, and 0
// matches only the first position.
constexpr bool KeysInOrder() {
    for (std::size_t i = 0; i < kIds; ++i) {
        if (static_cast<std::size_t>(kTextKeys[i].id) != i) return false;
    }
    return true;
}
static_assert(KeysInOrder(), "kTextKeys follows TextId's order");

// The position of a name has to be its Slot's value, because Cut turns the position into the bit
// that Bit gives that slot.
constexpr std::array<const char*, 8> kSlotNames{"name",  "place",  "count",  "coins",
                                                "level", "reason", "before", "after"};

// A text cut at its placeholders once, when read: formatting then only appends.
struct Piece {
    // Offsets into the owning Entry's text rather than pointers, so they stay right when an Entry
    // is copied from the fallback table or moved into place.
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
    int slot = -1;  // -1: the text itself
};

struct Entry {
    std::string text;
    std::vector<Piece> pieces;
};

using Table = std::array<Entry, kIds>;

// Splits `text` at its placeholders; an unknown name, an unclosed brace or a set of names other
// than the id's is an error.
bool Cut(const std::string& text, unsigned wanted, std::vector<Piece>& pieces, std::string& why) {
    // With "Lv {level}" the first round stores the three bytes at 0 and then slot 4, and moves at
    // to 10, the end of the text. seen is then 1 << 4 = 16, the one bit wanted.
    pieces.clear();
    unsigned seen = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string::npos) {
            pieces.push_back(
                {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(text.size() - at), -1});
            break;
        }
        if (open > at)
            pieces.push_back(
                {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(open - at), -1});
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            why = "an unclosed '{'";
            return false;
        }
        const std::string_view name(text.data() + open + 1, close - open - 1);
        int slot = -1;
        for (std::size_t s = 0; s < kSlotNames.size(); ++s) {
            if (name == kSlotNames[s]) slot = static_cast<int>(s);
        }
        // A name the list knows is refused as well when this id does not take it: {coins} in the
        // title is an error, since that row wants no slots.
        if (slot < 0 || (wanted & (1u << static_cast<unsigned>(slot))) == 0) {
            why = "the unknown placeholder {" + std::string(name) + "}";
            return false;
        }
        // Setting a bit twice changes nothing, so a text may repeat a placeholder and get the
        // value at both places.
        seen |= 1u << static_cast<unsigned>(slot);
        pieces.push_back({0, 0, slot});
        at = close + 1;
    }
    if (seen != wanted) {
        for (std::size_t s = 0; s < kSlotNames.size(); ++s) {
            if ((wanted & ~seen) & (1u << s)) {
                why = std::string("no {") + kSlotNames[s] + "}";
                break;
            }
        }
        return false;
    }
    return true;
}

// Reads one table over `fallback` (the ids it lacks or spoils keep the fallback's text).
void Read(const char* file, std::optional<std::string_view> json, const Table* fallback, Table& out,
          std::vector<std::string>& problems) {
    auto problem = [&](std::string line) {
        line = std::string("texts: ") + file + ": " + line;
        engine::Log::Line(line);
        problems.push_back(std::move(line));
    };
    // The copy comes first, so each early return or skipped key below leaves the fallback's text
    // and pieces together in out.
    if (fallback) out = *fallback;
    if (!json) {
        problem("missing; every text is the Chinese one");
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(json->begin(), json->end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem("not a JSON object of texts; every text is the Chinese one");
        return;
    }
    for (const KeyInfo& k : kTextKeys) {
        Entry& entry = out[static_cast<std::size_t>(k.id)];
        const auto found = doc.find(k.key);
        if (found == doc.end()) {
            problem(std::string("no text for '") + k.key + "'; it reads in Chinese");
            continue;
        }
        // The type is tested first because get_ref throws on a value that is not a string. An
        // empty text is refused so that it cannot blank out the fallback.
        if (!found->is_string() || found->get_ref<const std::string&>().empty()) {
            problem(std::string("the text of '") + k.key + "' is not a text; it reads in Chinese");
            continue;
        }
        // Cut works on a separate entry; only a text that passes replaces the one in out, so a
        // rejected text leaves none of its pieces there.
        Entry read{found->get<std::string>(), {}};
        std::string why;
        if (!Cut(read.text, k.slots, read.pieces, why)) {
            problem(std::string("the text of '") + k.key + "' has " + why +
                    "; it reads in Chinese");
            continue;
        }
        entry = std::move(read);
    }
}

struct State {
    std::array<Table, kLanguages> tables;
    bool loaded = false;
    Language language = Language::zh;
    unsigned version = 0;
};

State& S() {
    static State state;
    return state;
}

// The build's own Chinese: checked by the tests, so its problems are a programmer's.
const Table& Builtin() {
    // Built once, on first use. There is no fallback beneath it, so an entry that failed to read
    // would stay empty; the assert stops on that in builds that keep asserts.
    static const Table table = [] {
        Table t;
        std::vector<std::string> problems;
        Read("built-in", kBuiltinChineseTexts, nullptr, t, problems);
        assert(problems.empty() && "the built-in Chinese table is complete");
        return t;
    }();
    return table;
}

void EnsureLoaded() {
    State& s = S();
    if (s.loaded) return;
    // The views handed to LoadTables point into these two strings, which outlive the call; the
    // tables keep copies of their own.
    const std::optional<std::string> zh = engine::Resources::LoadText("Texts/zh");
    const std::optional<std::string> en = engine::Resources::LoadText("Texts/en");
    Texts::LoadTables(zh ? std::optional<std::string_view>(*zh) : std::nullopt,
                      en ? std::optional<std::string_view>(*en) : std::nullopt);
}

// Both Get and Format look texts up here, so whichever comes first loads the files. The reference
// points into the table, and a later load overwrites what it refers to.
const Entry& At(TextId id) {
    EnsureLoaded();
    assert(id < TextId::count);
    return S().tables[static_cast<std::size_t>(S().language)][static_cast<std::size_t>(id)];
}

void AppendNumber(std::string& out, long long value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
    // out of room and ec needs no test.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}

}  // namespace

Language Texts::Current() {
    return S().language;
}

void Texts::SetLanguage(Language language) {
    EnsureLoaded();
    if (S().language == language) return;
    S().language = language;
    ++S().version;
}

unsigned Texts::Version() {
    return S().version;
}

const std::string& Texts::Get(TextId id) {
    return At(id).text;
}

void Texts::Format(std::string& out, TextId id, std::initializer_list<TextArg> args) {
    const Entry& e = At(id);
    out.clear();
    for (const Piece& p : e.pieces) {
        if (p.slot < 0) {
            out.append(e.text, p.begin, p.size);
            continue;
        }
        // The text decides the order and args only supply values, so each language can place them
        // differently. The first argument with the slot wins; a slot without one adds nothing.
        for (const TextArg& a : args) {
            if (static_cast<int>(a.slot) != p.slot) continue;
            if (a.isNumber) {
                AppendNumber(out, a.number);
            } else {
                out.append(a.text);
            }
            break;
        }
    }
}

std::string Texts::Formatted(TextId id, std::initializer_list<TextArg> args) {
    std::string out;
    Format(out, id, args);
    return out;
}

void Texts::FormatPlace(std::string& out, int place) {
    // English: 1st, 2nd, 3rd, 4th ... 11th, 12th, 13th ... 21st. Chinese has one form for all.
    const int tens = place % 100;
    TextId form = TextId::placeOther;
    // The last two digits are tested before the last one: 21 passes and ends in 1, so it takes
    // placeFirst, while 112 leaves 12 and stays placeOther although it ends in 2.
    if (tens < 11 || tens > 13) {
        if (place % 10 == 1) form = TextId::placeFirst;
        if (place % 10 == 2) form = TextId::placeSecond;
        if (place % 10 == 3) form = TextId::placeThird;
    }
    Format(out, form, {{Slot::place, static_cast<long long>(place)}});
}

std::vector<std::string> Texts::LoadTables(std::optional<std::string_view> zh,
                                           std::optional<std::string_view> en) {
    State& s = S();
    std::vector<std::string> problems;
    Table& chinese = s.tables[static_cast<std::size_t>(Language::zh)];
    // The order matters: English falls back to the Chinese table just read, so a gap in it shows
    // the file's Chinese where there is one, and the built-in text otherwise.
    Read("zh", zh, &Builtin(), chinese, problems);
    Read("en", en, &chinese, s.tables[static_cast<std::size_t>(Language::en)], problems);
    // Set even when there were problems, so damaged files are read and logged once and not at
    // every lookup.
    s.loaded = true;
    ++s.version;
    return problems;
}

void Texts::Unload() {
    // The old tables and the chosen language stay in place; the next lookup reads the files over
    // those tables.
    S().loaded = false;
    ++S().version;
}

void Texts::Reset() {
    S().language = Language::zh;
}

// Takes only the exact codes that Code gives: "zh-CN" or "EN" is nullopt, which Choose treats as
// no stored choice.
std::optional<Language> Texts::Parse(std::string_view code) {
    if (code == "zh") return Language::zh;
    if (code == "en") return Language::en;
    return std::nullopt;
}

const char* Texts::Code(Language language) {
    return language == Language::en ? "en" : "zh";
}

// Tests only the start, so "zh", "zh_CN" and "zh-TW" give Chinese; anything else, an empty locale
// included, gives English.
Language Texts::FromLocale(std::string_view locale) {
    return locale.starts_with("zh") ? Language::zh : Language::en;
}

Language Texts::Choose(engine::PrefsStore& prefs, std::string_view locale) {
    // A stored code that Parse knows wins over the locale. Otherwise the locale's language is
    // written to the store, replacing a bad value, so a later call finds a valid code there. The
    // language is only returned; making it current takes SetLanguage.
    if (prefs.HasKey(kPrefsKey)) {
        const std::string stored = prefs.GetString(kPrefsKey);
        if (const std::optional<Language> language = Parse(stored)) return *language;
        engine::Log::Line("texts: the stored language '" + stored + "' is none of ours");
    }
    const Language language = FromLocale(locale);
    prefs.SetString(kPrefsKey, Code(language));
    return language;
}

std::string_view Texts::Key(TextId id) {
    return kTextKeys[static_cast<std::size_t>(id)].key;
}
