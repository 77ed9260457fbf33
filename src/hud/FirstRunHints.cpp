#include "src/hud/FirstRunHints.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Text.h"
#include "src/data/GameData.h"
#include "src/data/TextLabel.h"
#include "src/input/JoystickMove.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"

int FirstRunHints::BitOf(GameMode mode) {
    return mode == GameMode::battle ? kBattleSeen : kRelaxingSeen;
}

bool FirstRunHints::Seen(engine::PrefsStore& prefs, GameMode mode) {
    return (prefs.GetInt(kPrefsKey, 0) & BitOf(mode)) != 0;
}

void FirstRunHints::MarkSeen(engine::PrefsStore& prefs, GameMode mode) {
    const int seen = prefs.GetInt(kPrefsKey, 0);
    if ((seen & BitOf(mode)) == 0) prefs.SetInt(kPrefsKey, seen | BitOf(mode));
}

void FirstRunHints::ShowAgain(engine::PrefsStore& prefs) {
    prefs.SetInt(kPrefsKey, 0);
    engine::Log::Line("the first-run hints show again");
}

void FirstRunHints::Start() {
    mode_ = GameData::gameMode;
    if (!panel || !text) return;
    // Shown once now, so that the lists a shown panel joins have its room before play.
    panel->SetActive(true);
    panel->SetActive(false);
    label_ = text->gameObject().GetComponent<TextLabel>();
    if (!label_) label_ = &TextLabel::Attach(*text, TextId::hintFollow);
    // The longest hint fits: showing one later copies into this room and allocates nothing.
    text->text.reserve(256);
    // A watched replay teaches nothing: its player had the hints, or had seen them.
    active_ = !replay::Watching() && !Seen(engine::PrefsStore::Current(), mode_);
    if (!active_) return;
    // A touch screen steers with the joystick, a keyboard with its keys.
    queue_[count_++] =
        engine::Input::touchSupported() ? TextId::hintSteerTouch : TextId::hintSteerKeys;
    queue_[count_++] = TextId::hintFollow;
    queue_[count_++] = TextId::hintRing;
    if (mode_ == GameMode::battle) {
        queue_[count_++] = TextId::hintSkillBigger;
        queue_[count_++] = TextId::hintSkillSpeed;
        queue_[count_++] = TextId::hintSkillFormation;
    }
    wait_ = gap;
}

TextId FirstRunHints::showing() const {
    return shown_ ? queue_[next_] : TextId::count;
}

void FirstRunHints::Update() {
    if (!active_ || kept_) return;
    MapManager* map = MapManager::instance;
    if (!map) return;
    if (map->course.over()) {
        // The results are up: nothing left to explain, and the frames of play are past, so the
        // store's write costs no steady frame anything.
        if (shown_) panel->SetActive(false);
        shown_ = false;
        Keep();
        return;
    }
    if (MapManager::Frozen() || !MapManager::myBody()) return;  // the countdown
    if (next_ >= count_) return;  // all told; kept when the match ends
    const float dt = engine::Time::deltaTime;
    if (!shown_) {
        wait_ -= dt;
        if (wait_ <= 0.0f) Show();
        return;
    }
    shownFor_ += dt;
    if (dismissed_ || (shownFor_ >= minShown && Done()) || shownFor_ >= maxShown) Next();
}

void FirstRunHints::Show() {
    label_->id = queue_[next_];
    label_->Refresh();
    panel->SetActive(true);
    shown_ = true;
    any_ = true;
    dismissed_ = false;
    shownFor_ = 0.0f;
    angleAtShow_ = JoystickMove::joystickData.angle360;
    followersAtShow_ = MapManager::myBody()->ItemList.size();
}

void FirstRunHints::Next() {
    panel->SetActive(false);
    shown_ = false;
    dismissed_ = false;
    ++next_;
    wait_ = gap;
}

bool FirstRunHints::Done() const {
    const Body& me = *MapManager::myBody();
    switch (queue_[next_]) {
        case TextId::hintSteerTouch:
        case TextId::hintSteerKeys: {
            // Turned by more than a nudge, either way round.
            const float turn = std::fabs(JoystickMove::joystickData.angle360 - angleAtShow_);
            return std::fmin(turn, 360.0f - turn) > 20.0f;
        }
        case TextId::hintFollow:
            return me.ItemList.size() > followersAtShow_;
        case TextId::hintSkillBigger:
            return me.skillState == SkillState::toBigger;
        case TextId::hintSkillSpeed:
            return me.skillState == SkillState::speedUp;
        case TextId::hintSkillFormation:
            return me.skillState == SkillState::changeGroupStyle;
        default:
            return false;  // nothing to do but read it
    }
}

void FirstRunHints::Keep() {
    if (kept_ || !any_) return;
    kept_ = true;
    MarkSeen(engine::PrefsStore::Current(), mode_);
}

void FirstRunHints::OnDestroy() {
    // A match left early (home, a restart) has shown its hints too.
    if (active_) Keep();
}
