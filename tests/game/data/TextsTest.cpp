/*
 * Checks the text tables from loading to display: the shipped Chinese and English files are
 * complete, a damaged one is reported and falls back to Chinese, placeholders and ordinals are
 * filled in, and the language is chosen from the stored preference or the locale. Texts keeps its
 * tables and current language in static state, so a test loads tables, sets a language and then
 * reads. The fixture clears the log before a test and unloads the tables after it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/Resources.h"
#include "src/data/Texts.h"

namespace {

// A resource that cannot be loaded becomes an empty string, which the completeness test asserts
// against before it uses the tables.
std::string Table(const char* language) {
    const std::optional<std::string> text =
        engine::Resources::LoadText(std::string("Texts/") + language);
    return text.value_or("");
}

// The shipped table with one key changed (or, with a null value, removed).
std::string Edited(const char* language, const char* key, const nlohmann::json& value) {
    // Parsing throws on an empty or malformed table, so Edited needs the shipped file to be there
    // and valid.
    nlohmann::json table = nlohmann::json::parse(Table(language));
    // A nullptr argument converts to a JSON null, so null means removal here and cannot be used to
    // store a null under the key.
    if (value.is_null()) {
        table.erase(key);
    } else {
        table[key] = value;
    }
    return table.dump();
}

class TextsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::Clear(); }
    void TearDown() override {
        Texts::Unload();  // the next test reads the shipped tables again
        Texts::Reset();
    }
    // Leaves the language switched after it returns, so code that formats a text afterwards must
    // set the language it wants. The result is a string of its own and can still be compared after
    // the tables are reloaded.
    static std::string In(Language language, TextId id) {
        Texts::SetLanguage(language);
        return Texts::Get(id);
    }
};

// Walks every id below TextId::count, so an id added to the enum without a text in both files
// fails here, with its key in the trace.
TEST_F(TextsTest, ShippedTablesAreCompleteAndTheBuiltInChineseIsTheFile) {
    const std::string zh = Table("zh");
    const std::string en = Table("en");
    ASSERT_FALSE(zh.empty());
    ASSERT_FALSE(en.empty());
    EXPECT_TRUE(Texts::LoadTables(zh, en).empty());
    // Keeps the texts of the shipped file, to compare them with the built-in ones once the tables
    // are gone.
    std::string chinese[static_cast<std::size_t>(TextId::count)];
    for (std::size_t i = 0; i < static_cast<std::size_t>(TextId::count); ++i) {
        const auto id = static_cast<TextId>(i);
        SCOPED_TRACE(std::string(Texts::Key(id)));
        chinese[i] = In(Language::zh, id);
        EXPECT_FALSE(chinese[i].empty());
        EXPECT_FALSE(In(Language::en, id).empty());
    }
    EXPECT_EQ(In(Language::zh, TextId::pauseTitle), "暂停");
    EXPECT_EQ(In(Language::en, TextId::pauseTitle), "Paused");
    // Without any file every id still reads, the same as the shipped Chinese file.
    EXPECT_EQ(Texts::LoadTables(std::nullopt, std::nullopt).size(), 2u);
    // With both files missing there are two problems, one for each table, and English has nothing
    // of its own to show, so both languages are compared with the saved Chinese texts.
    for (std::size_t i = 0; i < static_cast<std::size_t>(TextId::count); ++i) {
        EXPECT_EQ(In(Language::zh, static_cast<TextId>(i)), chinese[i]);
        EXPECT_EQ(In(Language::en, static_cast<TextId>(i)), chinese[i]);
    }
}

// Damage to one text must cost only that text, while a table that cannot be used at all falls back
// as a whole. With pause.title removed from the English table, for example, the title reads 暂停 in
// English but pause.resume still reads "Continue".
TEST_F(TextsTest, DamagedTableIsALogLineAndTheChineseText) {
    struct Case {
        const char* what;
        std::optional<std::string> zh;
        std::optional<std::string> en;
        const char* logLine;
        TextId id;                  // the text that must read in Chinese
        const char* english;        // and pause.resume (or pause.title) still in English, or null
        bool englishBroken = true;  // false: only the Chinese table is damaged
    };
    const std::string zh = Table("zh");
    const Case cases[] = {
        {"missing id", zh, Edited("en", "pause.title", nullptr),
         "en: no text for 'pause.title'; it reads in Chinese", TextId::pauseTitle, "Continue"},
        {"unknown placeholder", zh, Edited("en", "hud.killHint", "{nmae} is out!"),
         "en: the text of 'hud.killHint' has the unknown placeholder {nmae}", TextId::killHint,
         "Continue"},
        {"another text's placeholder", zh, Edited("en", "pause.title", "{name} paused"),
         "has the unknown placeholder {name}", TextId::pauseTitle, "Continue"},
        {"placeholder left out", zh, Edited("en", "hud.killHint", "Someone is out!"),
         "'hud.killHint' has no {name}", TextId::killHint, "Continue"},
        {"unclosed brace", zh, Edited("en", "results.reward", "+{coins"),
         "'results.reward' has an unclosed '{'", TextId::resultsReward, "Continue"},
        {"not a string", zh, Edited("en", "pause.resume", 5),
         "the text of 'pause.resume' is not a text", TextId::pauseResume, "Paused"},
        {"empty text", zh, Edited("en", "pause.resume", ""),
         "the text of 'pause.resume' is not a text", TextId::pauseResume, "Paused"},
        {"broken file", zh, std::string(R"({"pause.title": "Paused",)"),
         "en: not a JSON object of texts", TextId::pauseTitle, nullptr},
        {"not an object", zh, std::string(R"(["Paused"])"), "en: not a JSON object of texts",
         TextId::pauseTitle, nullptr},
        {"missing file", zh, std::nullopt, "en: missing; every text is the Chinese one",
         TextId::pauseTitle, nullptr},
        {"damaged Chinese file", std::string("\xff\xfe"), Table("en"),
         "zh: not a JSON object of texts", TextId::pauseTitle, "Continue", false},
        {"Chinese id missing", Edited("zh", "pause.title", nullptr),
         Edited("en", "pause.title", nullptr), "zh: no text for 'pause.title'", TextId::pauseTitle,
         "Continue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loads the whole tables first, so the expected Chinese text comes from the shipped file
        // and not from what the case before left loaded. The log is cleared after this, so the
        // line found below belongs to the damaged load.
        Texts::LoadTables(zh, Table("en"));
        const std::string chinese = In(Language::zh, c.id);
        engine::Log::Clear();
        const std::vector<std::string> problems = Texts::LoadTables(c.zh, c.en);
        EXPECT_TRUE(engine::Log::Contains(c.logLine));
        ASSERT_FALSE(problems.empty());
        // Skipped for the case where only the Chinese table is damaged: the English text is then
        // intact and rightly differs from the Chinese one.
        if (c.englishBroken) {
            EXPECT_EQ(In(Language::en, c.id), chinese);
        }
        // Holds even when the Chinese table is broken or lacks the id, because the built-in text
        // equals the shipped one.
        EXPECT_EQ(In(Language::zh, c.id), chinese);
        // Picks a text the case did not touch: normally pause.resume, but pause.title when
        // pause.resume is the damaged one. Where the whole English table is unusable, english is
        // null and there is no such text to check.
        const TextId other = c.id == TextId::pauseResume ? TextId::pauseTitle : TextId::pauseResume;
        if (c.english) {
            EXPECT_EQ(In(Language::en, other), c.english);
        }
        // A formatted text falls back whole: never a half-filled English one.
        Texts::SetLanguage(Language::en);
        EXPECT_EQ(Texts::Formatted(TextId::killHint, {{Slot::name, "Ann"}}).find('{'),
                  std::string::npos);
    }
}

TEST_F(TextsTest, PlaceholdersFillInEachLanguagesOrder) {
    Texts::SetLanguage(Language::zh);
    EXPECT_EQ(Texts::Formatted(TextId::killHint, {{Slot::name, "小猫咪"}}), "小猫咪被击杀了");
    // Values are matched by slot and not by position: they are passed as count, name, place, and
    // the row shows place, name, count.
    EXPECT_EQ(Texts::Formatted(TextId::rankingRow,
                               {{Slot::count, 12LL}, {Slot::name, "Ann"}, {Slot::place, 3LL}}),
              "3: Ann 12");
    Texts::SetLanguage(Language::en);
    EXPECT_EQ(Texts::Formatted(TextId::killHint, {{Slot::name, "小猫咪"}}), "小猫咪 is out!");
    // A value not given leaves its place empty rather than the placeholder.
    EXPECT_EQ(Texts::Formatted(TextId::killHint, {}), " is out!");
}

// The English ending follows the last digit, except that 11, 12 and 13 take "th". So 21 gives
// "21st" and 101 gives "101st", but 111 gives "111th".
TEST_F(TextsTest, PlacesReadAsOrdinals) {
    struct Case {
        int place;
        const char* zh;
        const char* en;
    };
    const Case cases[] = {
        {1, "第1名", "1st"},       {2, "第2名", "2nd"},      {3, "第3名", "3rd"},
        {4, "第4名", "4th"},       {11, "第11名", "11th"},   {12, "第12名", "12th"},
        {13, "第13名", "13th"},    {21, "第21名", "21st"},   {22, "第22名", "22nd"},
        {101, "第101名", "101st"}, {111, "第111名", "111th"}};
    // One string serves all the calls, so FormatPlace has to replace its content: after "第1名" the
    // English call must leave "1st" and nothing before it.
    std::string out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        Texts::SetLanguage(Language::zh);
        Texts::FormatPlace(out, c.place);
        EXPECT_EQ(out, c.zh);
        Texts::SetLanguage(Language::en);
        Texts::FormatPlace(out, c.place);
        EXPECT_EQ(out, c.en);
    }
}

// A stored code that is known wins over the locale. Otherwise a locale that begins with zh gives
// Chinese and anything else, even an empty one, gives English; "en_ZH" shows that zh further on
// does not count.
TEST_F(TextsTest, FirstStartTakesTheLocaleAndKeepsTheChoice) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        const char* locale;
        Language chosen;
    };
    const Case cases[] = {
        {"Chinese locale", std::nullopt, "zh_CN.UTF-8", Language::zh},
        {"Taiwanese browser", std::nullopt, "zh-TW", Language::zh},
        {"English locale", std::nullopt, "en_GB.UTF-8", Language::en},
        {"another language", std::nullopt, "de_DE", Language::en},
        {"the C locale", std::nullopt, "C", Language::en},
        {"no locale", std::nullopt, "", Language::en},
        {"not a prefix", std::nullopt, "en_ZH", Language::en},
        {"stored English on a Chinese system", "en", "zh_CN.UTF-8", Language::en},
        {"stored Chinese on an English system", "zh", "en_US", Language::zh},
        {"stored nonsense", "klingon", "zh_CN", Language::zh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, so a choice kept by the case before cannot decide this one.
        engine::MemoryPrefsStore prefs;
        if (c.stored) prefs.SetString(Texts::kPrefsKey, *c.stored);
        EXPECT_EQ(Texts::Choose(prefs, c.locale), c.chosen);
        // The choice is written back even when something was stored: "klingon" with the locale
        // zh_CN is replaced by the code for Chinese.
        EXPECT_EQ(prefs.GetString(Texts::kPrefsKey), Texts::Code(c.chosen));
        // Kept: a later start on another system does not change it.
        EXPECT_EQ(Texts::Choose(prefs, c.chosen == Language::zh ? "en_US" : "zh_CN"), c.chosen);
    }
}

}  // namespace
