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
#include "src/match/BodyAIManager.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"
#include "src/match/MatchResults.h"
#include "src/sound/GameSound.h"

namespace {
const glm::vec4 kYellow{1.0f, 0.92157f, 0.01569f, 1.0f};
const glm::vec4 kRankYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Appends a number without a temporary string: the HUD rewrites its texts in place.
void AppendNumber(std::string& out, long long value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}
}  // namespace

void UIManager::OnDestroy() {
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

engine::Routine UIManager::StartRoutine() {
    MapManager::isGameover = true;
    AddRankText();
    co_await ShowTimeCutDown();
    MapManager::isGameover = false;
    if (MapManager* map = MapManager::instance) {
        map->course.Begin(engine::Time::time);
        map->events.Add(
            {.kind = MatchEventKind::phaseChanged, .detail = static_cast<int>(MatchPhase::play)});
    }
    StartCoroutine(UpdateTimeText());
    StartCoroutine(UpdateRank());
    StartCoroutine(UpdateItemCount());
}

void UIManager::Pulse(engine::Text* text) {
    if (!text) return;
    engine::GameObject& o = text->gameObject();
    engine::Tween::ScaleTo(o, glm::vec3(1.2f, 1.2f, 1.0f), 0.3f);
    engine::Tween::ScaleTo(o, glm::vec3(1.0f, 1.0f, 1.0f), 0.5f, 0.3f);
}

void UIManager::SetTextNumber(engine::Text* text, int value) {
    if (!text) return;
    text->text.clear();
    AppendNumber(text->text, value);
}

engine::Routine UIManager::ShowTimeCutDown() {
    Pulse(startPlayTimeCutdownText);
    co_await engine::WaitForSeconds(1.0f);
    SetTextNumber(startPlayTimeCutdownText, cutTime);
    countdownNumber_ = true;
    --cutTime;
    if (cutTime >= 1) {
        GameSound::Play(Sfx::countdown);  // the last number gives way to "Go!" at once
        co_await ShowTimeCutDown();
        co_return;
    }
    countdownWord_ = TextId::countdownGo;
    countdownNumber_ = false;
    if (startPlayTimeCutdownText) startPlayTimeCutdownText->text = Texts::Get(countdownWord_);
    GameSound::Play(Sfx::go);
    Pulse(startPlayTimeCutdownText);
    co_await engine::WaitForSeconds(0.6f);
    if (startPlayTimeCutdownText) startPlayTimeCutdownText->gameObject().SetActive(false);
}

engine::Routine UIManager::UpdateTimeText() {
    co_await engine::WaitForSeconds(1.0f);
    timeSec -= 1.0f;
    if (timeSec <= 0.0f) {
        co_await engine::WaitForSeconds(0.5f);
        EndMatch(MatchEnd::clock);
        engine::Log::Line("game over");
        co_return;
    }
    if (timeText) {
        if (timeSec > 15.0f && timeSec <= 30.0f) {
            timeText->color = kYellow;
            Pulse(timeText);
        } else if (timeSec > 0.0f && timeSec <= 15.0f) {
            timeText->color = kRed;
            Pulse(timeText);
        }
    }
    if (timeSec == 80.0f || timeSec == 40.0f) ChangePossibleArray();
    const int m = static_cast<int>(timeSec / 60.0f);
    const int s = static_cast<int>(std::fmod(timeSec, 60.0f));
    minString = "0";
    AppendNumber(minString, m);
    secString.clear();
    if (std::fmod(timeSec, 60.0f) < 10.0f) secString = "0";
    AppendNumber(secString, s);
    if (timeText) {
        timeText->text = minString;
        timeText->text += ':';
        timeText->text += secString;
    }
    if (!MapManager::isGameover) StartCoroutine(UpdateTimeText());
}

void UIManager::Relabel() {
    if (startPlayTimeCutdownText && !countdownNumber_)
        startPlayTimeCutdownText->text = Texts::Get(countdownWord_);
}

void UIManager::ChangePossibleArray() {
    MapManager* map = MapManager::instance;
    if (!map) return;
    map->events.Add({.kind = MatchEventKind::phaseChanged,
                     .detail = static_cast<int>(MatchPhase::rivalsBolder)});
    for (Body* body : map->gameBodyList) {
        if (body->isAI && body->AIManager) body->AIManager->ChangeAttackPossibleArray();
    }
}

engine::Routine UIManager::UpdateItemCount() {
    co_await engine::WaitForSeconds(0.5f);
    RefreshItemCount();
    if (!MapManager::isGameover) StartCoroutine(UpdateItemCount());
}

void UIManager::RefreshItemCount() {
    const Body* me = MapManager::myBody.get();
    myItemCount = me ? static_cast<int>(me->ItemList.size()) : 0;
    SetTextNumber(scoreText, myItemCount);
}

void UIManager::LateUpdate() {
    const MapManager* map = MapManager::instance;
    if (!map) return;
    for (const MatchEvent& e : map->events.all()) {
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
    EndMatch(GameData::isMybodyDeath ? MatchEnd::death : MatchEnd::clock);
}

void UIManager::EndMatch(MatchEnd why) {
    MapManager::isGameover = true;
    MapManager* map = MapManager::instance;
    if (!map) {
        engine::Log::Line("match end without an arena: no results");
        return;
    }
    // Once per match: a death in the clock's last second must not end it a second time.
    if (!map->course.End(why)) return;
    map->events.Add({.kind = MatchEventKind::matchEnded, .detail = static_cast<int>(why)});
    engine::Log::Line("init gameover data");
    MatchResults::Settle(*map);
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

engine::Routine UIManager::UpdateRank() {
    co_await engine::WaitForSeconds(0.5f);
    RefreshRankText();
    if (!MapManager::isGameover) StartCoroutine(UpdateRank());
}

void UIManager::RefreshRankText() {
    MapManager* map = MapManager::instance;
    if (!map) return;
    std::vector<Body*>& list = map->gameBodyList;
    map->SortBodiesByItemCount();
    const std::size_t n = list.size();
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
        Texts::Format(row->text, TextId::rankingRow,
                      {{Slot::place, static_cast<long long>(k + 1)},
                       {Slot::name, body->playerName},
                       {Slot::count, static_cast<long long>(body->ItemList.size())}});
        row->color = body->isMyBody ? kRankYellow : kWhite;
    }
}
