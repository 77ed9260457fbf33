/*
 * Mirrors the state of the running match on screen and passes button presses on to the replay and
 * flow code. LateUpdate() compares the match's counters with the last ones shown and redraws only
 * what changed, then walks the frame's events for health, deaths and the end. Start() gathers the
 * ranking rows and reserves text space up front, so that later rewrites can reuse the same
 * strings. The end of the match can arrive by event or through ShowGameoverPanel(); both lead to
 * ShowResults(), which shows the results once.
 */
#include "src/hud/UIManager.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "src/analytics/GameAnalyticsManager.h"
#include "src/data/GameData.h"
#include "src/data/Texts.h"
#include "src/flow/ScreenFlow.h"
#include "src/hud/AndroidNativeManager.h"
#include "src/hud/GameoverPanelManager.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"
#include "src/sound/GameSound.h"

namespace {
const glm::vec4 kYellow{1.0f, 0.92157f, 0.01569f, 1.0f};
const glm::vec4 kRankYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Appends a number without a temporary string: the HUD rewrites its texts in place.
void AppendNumber(std::string& out, long long value) {
    // The longest long long, -9223372036854775808, takes 20 characters, so 24 always suffice and
    // the error code can be ignored. No terminating zero is written; the append goes by the end
    // pointer.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}
}  // namespace

void UIManager::OnDestroy() {
    // Each pointer is cleared only while it still names this HUD, so a HUD that has already taken
    // its place keeps its registration.
    if (instance == this) instance = nullptr;
    if (MapManager* map = MapManager::instance; map && map->view == this) map->view = nullptr;
}

// ---- buttons --------------------------------------------------------------------------------

void UIManager::ToBigger() {
    replay::PressSkill(replay::SkillButton::toBigger);
}

void UIManager::SpeedUp() {
    replay::PressSkill(replay::SkillButton::speedUp);
}

void UIManager::Attack() {
    replay::PressSkill(replay::SkillButton::attack);
}

void UIManager::ChangeState() {
    replay::PressSkill(replay::SkillButton::changeState);
}

void UIManager::RestartGame() {
    flow::Finished(flow::Finish::again);
}

void UIManager::GotoScens(const std::string& name) {
    flow::GoTo(name);
}

void UIManager::GotoScens(int index) {
    flow::GoTo(index);
}

// ---- course of the match --------------------------------------------------------------------

void UIManager::Start() {
    AddRankText();
    Pulse(startPlayTimeCutdownText);
}

void UIManager::Pulse(engine::Text* text) {
    if (!text) return;
    engine::GameObject& o = text->gameObject();
    // The shrink waits 0.3 s, exactly as long as the grow lasts, so the two follow on without
    // overlap and a pulse takes 0.8 s in all. Changing the first duration means changing the delay
    // with it.
    engine::Tween::ScaleTo(o, glm::vec3(1.2f, 1.2f, 1.0f), 0.3f);
    engine::Tween::ScaleTo(o, glm::vec3(1.0f, 1.0f, 1.0f), 0.5f, 0.3f);
}

void UIManager::SetTextNumber(engine::Text* text, int value) {
    if (!text) return;
    text->text.clear();
    AppendNumber(text->text, value);
}

void UIManager::ShowCountdown(Countdown beat) {
    switch (beat) {
        case Countdown::ready:
            return;
        case Countdown::three:
        case Countdown::two:
            SetTextNumber(startPlayTimeCutdownText, beat == Countdown::three ? 3 : 2);
            // Marks the label as a number, which Relabel() must leave alone: a language change
            // would otherwise put the stored word over a running 3 or 2.
            countdownNumber_ = true;
            GameSound::Play(Sfx::countdown);
            Pulse(startPlayTimeCutdownText);
            return;
        case Countdown::go:
            // The last number gives way to "Go!" at once.
            countdownWord_ = TextId::countdownGo;
            countdownNumber_ = false;
            if (startPlayTimeCutdownText)
                startPlayTimeCutdownText->text = Texts::Get(countdownWord_);
            GameSound::Play(Sfx::go);
            Pulse(startPlayTimeCutdownText);
            return;
        case Countdown::over:
            if (startPlayTimeCutdownText) startPlayTimeCutdownText->gameObject().SetActive(false);
            return;
    }
}

// Writes the clock as minutes and two-digit seconds, rounding down: 65.9 s gives m = 1, s = 5 and
// the text 01:05. Above 30 s the colour is left as it was; from 30 down to just above 15 each tick
// pulses in yellow, and from 15 on in red.
void UIManager::ShowTime(float left) {
    // The last tick ends the match; the clock keeps what it last showed.
    if (left <= 0.0f) return;
    if (timeText) {
        if (left > 15.0f && left <= 30.0f) {
            timeText->color = kYellow;
            Pulse(timeText);
        } else if (left > 0.0f && left <= 15.0f) {
            timeText->color = kRed;
            Pulse(timeText);
        }
    }
    const int m = static_cast<int>(left / 60.0f);
    const int s = static_cast<int>(std::fmod(left, 60.0f));
    minString = "0";
    AppendNumber(minString, m);
    secString.clear();
    if (std::fmod(left, 60.0f) < 10.0f) secString = "0";
    AppendNumber(secString, s);
    if (timeText) {
        timeText->text = minString;
        timeText->text += ':';
        timeText->text += secString;
    }
}

void UIManager::Relabel() {
    if (startPlayTimeCutdownText && !countdownNumber_)
        startPlayTimeCutdownText->text = Texts::Get(countdownWord_);
}

void UIManager::RefreshItemCount() {
    const MapManager* map = MapManager::instance;
    SetTextNumber(scoreText, map ? map->course.counter() : 0);
}

// Ticks, rankings and counts are compared for inequality with the last value seen, so several
// changes within one frame cost a single redraw. The stored copies start at zero and `ready`, so a
// value still at its start triggers nothing.
void UIManager::LateUpdate() {
    const MapManager* map = MapManager::instance;
    if (!map) return;
    const MatchState& course = map->course;
    if (course.countdown() != shownCountdown_) {
        shownCountdown_ = course.countdown();
        ShowCountdown(shownCountdown_);
    }
    if (course.ticks() != shownTicks_) {
        shownTicks_ = course.ticks();
        ShowTime(course.timeLeft());
    }
    if (course.rankings() != shownRankings_) {
        shownRankings_ = course.rankings();
        RefreshRankText();
    }
    if (course.counts() != shownCounts_) {
        shownCounts_ = course.counts();
        RefreshItemCount();
    }
    for (const MatchEvent& e : map->events.all()) {
        // Handled before the Body is looked up: showing the results needs no Body, and the null
        // test below would drop an event that carries none.
        if (e.kind == MatchEventKind::matchEnded) {
            ShowResults(course);
            continue;
        }
        const Body* body = e.body.get();
        if (!body) continue;
        switch (e.kind) {
            case MatchEventKind::hit:
            case MatchEventKind::healed:
                if (body->isMyBody) UpdateHealBar(body->healthPart);
                break;
            case MatchEventKind::died:
                if (!body->isMyBody) {
                    Texts::Format(hintLine, TextId::killHint, {{Slot::name, body->playerName}});
                    ShowHintPanel(hintLine);
                }
                break;
            default:
                break;
        }
    }
}

void UIManager::UpdateHealBar(float fill) {
    if (healthInbar) healthInbar->SetFillAmount(fill);
}

void UIManager::ShowHintPanel(const std::string& str) {
    // The routine's first steps run at once: the text is set here, so the routine owns no copy.
    if (hintText) {
        hintText->text = str;
        hintText->color = kWhite;
    }
    StartCoroutine(ShowHintPanel_contie());
}

engine::Routine UIManager::ShowHintPanel_contie() {
    if (hintPanel) {
        hintPanel->gameObject().SetActive(true);
        hintPanel->color = kWhite;
    }
    co_await engine::WaitForSeconds(2.0f);
    if (hintPanel) hintPanel->gameObject().SetActive(false);
}

// Null stands for a skill without an icon here, both for no skill and for ThrowCircle, so a caller
// has to test the result. Listing the cases without a default lets a compiler warn when a skill is
// added.
engine::Image* UIManager::SkillImage(SkillState skill) const {
    switch (skill) {
        case SkillState::toBigger:
            return bigImage;
        case SkillState::speedUp:
            return speedImage;
        case SkillState::changeGroupStyle:
            return changeGroupImage;
        case SkillState::none:
        case SkillState::ThrowCircle:
            break;
    }
    return nullptr;
}

void UIManager::ShowGameoverPanel() {
    MapManager* map = MapManager::instance;
    if (!map) {
        engine::Log::Line("match end without an arena: no results");
        return;
    }
    // EndMatch() comes first because ShowResults() does nothing until the course is over. If the
    // same end also arrives as an event, resultsShown_ makes the second call return at once.
    map->EndMatch(map->course.playerDied() ? MatchEnd::death : MatchEnd::clock);
    ShowResults(map->course);
}

void UIManager::ShowResults(const MatchState& course) {
    if (resultsShown_ || !course.over()) return;
    resultsShown_ = true;
    if (gameoverPanel) {
        gameoverPanel->InitData();
        gameoverPanel->gameObject().SetActive(true);
    }
    if (replay::Watching()) return;  // a replay pays nothing, reports nothing and asks nothing
    if (GameData::gameMode == GameMode::relaxing) {
        GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Complete,
                                              GameData::keyPlayRelaxingMode);
    } else if (GameData::gameMode == GameMode::battle) {
        GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Complete,
                                              GameData::keyPlayBattleMode);
    }
    // HasRated() is tested first, so no random number is drawn once it is non-zero.
    if (GameData::HasRated() == 0 && engine::Random::Range(0, 3) == 1) {
        if (AndroidNativeManager::instance)
            AndroidNativeManager::instance->ShowSelectDialog(Texts::Get(TextId::feedbackQuestion));
    }
}

// ---- live ranking ---------------------------------------------------------------------------

void UIManager::AddRankText() {
    rankText.clear();
    if (!leadershipPanel) return;
    for (engine::Transform* child : leadershipPanel->transform().children()) {
        engine::Text* row = child->gameObject().GetComponent<engine::Text>();
        // Room for a long name up front: the twice-a-second rewrite then never allocates.
        if (row) row->text.reserve(96);
        // A child without a Text still adds an entry, a null one, so an index in rankText stays
        // the child's place in the panel; users of the list must skip nulls.
        rankText.push_back(row);
    }
    for (engine::Text* text : {scoreText, timeText, startPlayTimeCutdownText}) {
        if (text) text->text.reserve(16);
    }
    if (hintText) hintText->text.reserve(96);
    hintLine.reserve(96);
    // A pulse is a grow and a delayed shrink: two tweens each, made now rather than mid-play.
    for (engine::Text* text : {timeText, startPlayTimeCutdownText}) {
        if (text) engine::Tween::Prepare(text->gameObject(), 2);
    }
    minString.reserve(16);
    secString.reserve(16);
}

void UIManager::RefreshRankText() {
    MapManager* map = MapManager::instance;
    if (!map) return;
    const std::vector<Body*>& list = map->gameBodyList;
    const std::size_t n = list.size();
    // With 6 Bodies and 4 rows the first 4 are shown; with 3 Bodies and 5 rows, rows 3 and 4
    // (counted from 0) are hidden. Taking the smaller size also keeps list[k] below in range.
    const std::size_t shown = std::min(n, rankText.size());
    for (std::size_t k = 0; k < rankText.size(); ++k) {
        engine::Text* row = rankText[k];
        if (!row) continue;
        // Every row past the last Body goes, not just the first: the board never shows a stale row.
        if (k >= shown) {
            row->gameObject().SetActive(false);
            continue;
        }
        const Body* body = list[k];
        // The list's order is taken as the ranking, so entry 0 is written as place 1.
        Texts::Format(row->text, TextId::rankingRow,
                      {{Slot::place, static_cast<long long>(k + 1)},
                       {Slot::name, body->playerName},
                       {Slot::count, static_cast<long long>(body->ItemList.size())}});
        row->color = body->isMyBody ? kRankYellow : kWhite;
    }
}
