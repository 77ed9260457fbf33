/*
 * Runs one competitor through a match: Update moves it by AI or joystick, searches its defend
 * circle, then settles healing, the running skill and the snake formation. The search feeds the
 * rest: it takes Items into ItemList, hurts the Bodies it touches, and its result decides whether
 * idle time may build up towards healing. AddItem and RemoveItem keep the follower list, its slots
 * and the strength derived from its size in step. A single skillState admits one skill at a time,
 * and hits, captures, deaths and skills are reported through MatchEvents.
 */
#include "src/match/Body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trig.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "src/data/GameData.h"
#include "src/data/PlayerData.h"
#include "src/match/BodyAIManager.h"
#include "src/match/Item.h"
#include "src/match/MapManager.h"
#include "src/match/MatchEvents.h"
#include "src/match/MatchInput.h"
#include "src/match/MatchView.h"
#include "src/match/SplitCircle.h"

namespace {
const glm::vec4 kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// The HUD of the running match, if it has one.
MatchView* View() {
    return MapManager::instance ? MapManager::instance->view : nullptr;
}
}  // namespace

// ---- creation and naming --------------------------------------------------------------------

namespace {

// One reused buffer for the death's log line, with room for the longest name, made when the first
// Body wakes: a death in the middle of a frame allocates nothing.
std::string& DeathLine() {
    static std::string line;
    line.reserve(PlayerData::kMaxNameBytes + 32);
    return line;
}

}  // namespace

void Body::Awake() {
    DeathLine();
    overlapResults.fill(nullptr);
    overlapOwners.fill(nullptr);
    contactFilter = engine::ContactFilter2D::NoFilter();
    if (defendCircleCollider) circleRadius = defendCircleCollider->radius();
    // Whoever finds the defend circle reaches this Body straight from the search.
    if (defendCircleCollider && defendCircleCollider->transform().parent() == &transform() &&
        !defendCircleCollider->owner)
        defendCircleCollider->owner = this;
    bodyCurrentHealth = bodyOriginalHealth;
    // The template's scale is the base to which ChangePerDamageAndCircle adds the growth from
    // followers.
    if (denfendCircle) originalDefendCircleScale = denfendCircle->transform().localScale();
    AIManager = GetComponent<BodyAIManager>();
    // A whole match's worth of followers without growing the list mid-frame.
    ItemList.items_.reserve(static_cast<std::size_t>(std::clamp(GameData::itemCount, 0, 256)));
    ItemList.slots_.reserve(ItemList.items_.capacity());
}

void Body::Start() {
    if (isAI) {
        const auto& names = GameData::playNames;
        if (names && !names->empty()) {
            SetName((*names)[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(names->size())))]);
        }
        // Without names the template's name stays; the arena names such Bodies before they start.
    } else {
        SetName(replay::PlayerName());
    }
    // The parts that only follow the Body are worked out where they are read (drawn, or the
    // defend circle searched): the Body's moves mark their slots instead of waking each one.
    for (engine::Transform* child : transform().children())
        child->SetFollow(engine::Follow::OnRead);
    if (engine::GameObject* inner = healthInbar.get())
        inner->transform().SetFollow(engine::Follow::OnRead);
    // After the loop, because the name and the health bar need Follow::Offset, which the loop's
    // OnRead would overwrite.
    UpdateNameText();
}

void Body::SetSkin(const std::string& name) {
    skinName = name;
    if (bodySprite) bodySprite->sprite = "Character/" + name;
}

void Body::SetName(const std::string& name) {
    playerName = name;
    if (nameText) nameText->text = name;
}

// Hands the Body to the joystick: Update branches on isAI, and the disabled manager makes
// AIControl return at once.
void Body::SetMyBody() {
    isAI = false;
    isMyBody = true;
    if (nameText) nameText->color = kYellow;
    if (AIManager) AIManager->SetEnabled(false);
}

void Body::SetAIBody() {
    isAI = true;
    isMyBody = false;
    if (AIManager) AIManager->SetEnabled(true);
}

// ---- per-frame step -------------------------------------------------------------------------

void Body::Update() {
    if (MapManager::Frozen() || isDead_) return;
    // Later in its turn it moves and searches its circle: a move's first wait is its children's
    // list, a search's its cells in the grid, asked for now, and their chunks once it has
    // decided where to go.
    transform().PrefetchMove();
    if (defendCircleCollider) engine::Physics2D::PrefetchOverlapCells(*defendCircleCollider);

    if (isAI) {
        if (AIManager) AIManager->AIControl();
    } else {
        // Only this branch clamps to the map; an AI Body turns back through its Escape behaviour
        // instead.
        TouchMove(replay::Joystick(replay::intent));
        ClampPosition();
    }
    if (defendCircleCollider) engine::Physics2D::PrefetchOverlapChunks(*defendCircleCollider);

    isIdleState = true;
    if (FindFollower()) {
        SetDefendCircleColor({1.0f, 1.0f, 1.0f, healthPart});
        // Idle time counts only while hurt and untouched: after addHealthIdleTime, 5 seconds by
        // default, healing may begin. At full health the count restarts from zero.
        if (bodyCurrentHealth < bodyOriginalHealth) {
            persistIldeTime += engine::Time::deltaTime;
            if (persistIldeTime >= addHealthIdleTime) canAutoRefreshHealth = true;
        } else {
            canAutoRefreshHealth = false;
            SetCureState(false);
            persistIldeTime = 0.0f;
        }
    } else {
        canAutoRefreshHealth = false;
        isIdleState = false;
        persistIldeTime = 0.0f;
        SetDefendCircleColor({1.0f, 0.0f, 0.0f, healthPart});
        RotateDefendCircle();
    }
    if (isDead_) return;  // died during its own search: nothing more of it this frame

    SkillTimeManager();

    // Followers lower refreshRate, and at zero or below healing is skipped rather than turned into
    // damage.
    if (refreshRate > 0.0f && canAutoRefreshHealth) {
        AutoRefreshHealth();
    } else if (isIdleState && bodyCurrentHealth < 30.0f) {
        // Yellow warns of low health while no healing runs. The alpha fades with health but stops
        // at one half: 21 health gives 0.7, while 9 gives 0.5 instead of 0.3.
        SetDefendCircleColor({1.0f, 0.92f, 0.0f, std::max(0.5f, bodyCurrentHealth / 30.0f)});
    }
    // Last, so the line trails the position the Body reached in this frame and includes Items just
    // captured.
    if (groupStyle == GroupStyle::snakeLine) SnakeLineFollow();
}

// The name clear of the defend circle's rim, the health bar clear of the name (12 CSS pixels
// tall on a phone): offsets from the Body's position, upright however it turns.
void Body::UpdateNameText() {
    auto place = [this](engine::Transform& t, const glm::vec3& offset) {
        if (t.parent() != &transform()) return;  // only a part of this Body hangs under it
        t.SetFollow(engine::Follow::Offset);
        t.SetLocalPosition(offset);
        t.SetLocalRot(engine::Rot());
    };
    if (nameText) place(nameText->transform(), {0.0f, -1.5f, 0.0f});
    if (engine::GameObject* bar = healthBar.get()) place(bar->transform(), {-0.5f, -2.05f, 0.0f});
}

// ---- movement -------------------------------------------------------------------------------

void Body::TouchMove(const JoystickData& m_date) {
    joystickData = m_date;
    currentSpeed = currentSpeedScale * maxSpeed * m_date.power;
    // A stick angle of 90 gives no rotation, so the Body faces +y, the local axis Move pushes
    // along.
    transform().SetEulerZ(m_date.angle360 - 90.0f);
    Move();
}

void Body::TouchUp() {
    joystickData = JoystickData(0, 0, 0, 0);
    currentSpeed = 0.0f;
}

// Moves along the Body's own heading, so the rotation and currentSpeed must both be set before the
// call.
void Body::Move() {
    transform().Translate({0.0f, currentSpeed * engine::Time::deltaTime, 0.0f});
}

void Body::AiMove() {
    currentSpeed = currentSpeedScale * maxSpeed;
    Move();
}

void Body::ClampPosition() {
    const glm::vec3 p = transform().position();
    clampX = std::clamp(p.x, MapManager::minX, MapManager::maxX);
    clampY = std::clamp(p.y, MapManager::minY, MapManager::maxY);
    transform().SetPosition({clampX, clampY, 0.0f});
}

void Body::MoveControlKeyBoard() {
    const float h = engine::Input::GetAxis("Horizontal");
    const float v = engine::Input::GetAxis("Vertical");
    transform().Rotate(180.0f * engine::Time::deltaTime * h);
    if (v > 0.0f) transform().Translate({0.0f, maxSpeed * engine::Time::deltaTime * v, 0.0f});
}

// ---- health, combat and death ---------------------------------------------------------------

void Body::SetDefendCircleColor(const glm::vec4& color) {
    if (denfendCircle) denfendCircle->color = color;
}

// Derives strength from the follower count, so it must run after each change to ItemList. With the
// defaults and 10 followers, damage is 10 per second, the circle's scale grows by 0.2 and
// refreshRate drops from 8 to 7.9.
void Body::ChangePerDamageAndCircle() {
    const float n = static_cast<float>(ItemList.size());
    damage = perDamageFactor * n;
    const float s = originalDefendCircleScale.x + denfedCircleScaleFactor * n;
    if (denfendCircle) denfendCircle->transform().SetLocalScale({s, s, 0.0f});
    refreshRate = originalRefreshRate - refreshRateFactor * n;
}

// Applies a signed change and brings the display along: healthPart drives both the circle's alpha
// and the width of the inner bar. The callers here pass amounts already multiplied by deltaTime.
void Body::ChangeHealth(float add, Body* by) {
    // A Body whose death has been handled waits for its removal untouched: one death per Body.
    if (isDead_) return;
    bodyCurrentHealth += add;
    healthPart = bodyCurrentHealth / bodyOriginalHealth;
    if (denfendCircle) denfendCircle->color.w = healthPart;  // alpha
    if (engine::GameObject* inner = healthInbar.get())
        inner->transform().SetLocalScale({healthPart, 0.16f, 1.0f});
    // A change of exactly zero writes no event. A touch by a Body without followers produces one,
    // as its damage is 0.
    if (add < 0.0f) {
        MatchEvents::Write(
            {.kind = MatchEventKind::hit, .body = this, .other = by, .amount = -add});
    } else if (add > 0.0f) {
        MatchEvents::Write({.kind = MatchEventKind::healed, .body = this, .amount = add});
    }
    // Checked after the hit is written, so a fatal blow appears in the events as hit first and
    // died second.
    if (bodyCurrentHealth <= 0.0f) Die();
}

// The flag is set before anything else, so a ChangeHealth reached from the steps below returns at
// once and cannot start a second death.
void Body::Die() {
    isDead_ = true;
    MatchEvents::Write({.kind = MatchEventKind::died, .body = this});
    if (isMyBody) {
        engine::Log::Line("my body is over");
        if (MapManager* map = MapManager::instance) {
            map->course.SetPlayerDied(true);
            map->RemoveBody(this);
            map->EndMatch(MatchEnd::death);
        }
    } else {
        SetDeath();
        std::string& line = DeathLine();
        line.assign(playerName).append("is died!");
        engine::Log::Line(line);
    }
}

// Items outlive the Body, so each follower is handed back to the map before the Body is removed
// and queued for destruction.
void Body::SetDeath() {
    MapManager* map = MapManager::instance;
    const std::size_t n = ItemList.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (map) map->ResetItem(ItemList[i]);
    }
    if (map) map->RemoveBody(this);
    engine::Destroy(gameObject());
}

void Body::AutoRefreshHealth() {
    if (bodyCurrentHealth < bodyOriginalHealth) {
        ChangeHealth(refreshRate * engine::Time::deltaTime);
        SetCureState(true);
    } else {
        engine::Log::Line("满血");
        SetCureState(false);
        canAutoRefreshHealth = false;
        bodyCurrentHealth = bodyOriginalHealth;
    }
}

void Body::SetCureState(bool isCuring) {
    if (!denfendCircle) return;
    if (isCuring) {
        // The spin shows the healing speed: 120 degrees per second at the original rate, and 118.5
        // when 10 followers have cut it to 7.9.
        denfendCircle->transform().Rotate(engine::Time::deltaTime *
                                          (refreshRate / originalRefreshRate * 120.0f));
        denfendCircle->color = kGreen;
    } else {
        denfendCircle->color = kWhite;
    }
}

void Body::RotateDefendCircle() {
    if (denfendCircle)
        denfendCircle->transform().Rotate(defendCircleRotateSpeed * engine::Time::deltaTime);
}

void Body::PlayAttackParticle() {
    if (!particleSystem) return;
    particleSystem->gameObject().SetActive(true);
    particleSystem->Play();
}

void Body::StopParticle() {
    if (!particleSystem) return;
    particleSystem->Stop();
    particleSystem->gameObject().SetActive(false);
}

// ---- followers and formations ---------------------------------------------------------------

bool Body::FindFollower() {
    tempBody = nullptr;
    if (!defendCircleCollider) return true;
    const int n = engine::Physics2D::OverlapCollider(*defendCircleCollider, contactFilter,
                                                     overlapResults, overlapOwners);
    bool result = true;
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* c = overlapResults[static_cast<std::size_t>(i)];
        // An Item's collider names it, a defend circle its Body; any other is searched as before.
        engine::Component* named = overlapOwners[static_cast<std::size_t>(i)];
        if (!named) named = c->owner;
        Item* item = named ? named->As<Item>() : c->gameObject().GetComponent<Item>();
        if (item) {
            tempItem = item;
            Body* owner = item->followedBody();
            // Free means no follow flag and no owner. Both are tested because the circle formation
            // clears the flag on Items that still belong to a Body.
            if (!item->hasFollowed() && !owner) {
                AddItem(item);
                MatchEvents::Write({.kind = MatchEventKind::captured, .body = this, .item = item});
            } else if (owner && owner != this && !item->isProtectState()) {
                // The old owner must let go first: RemoveItem clears the follow flag and the
                // owner, and would wipe the new ones if it ran after AddItem. AddItem then puts
                // the Item under protection, which the test above respects.
                owner->RemoveItem(item);
                AddItem(item);
                MatchEvents::Write(
                    {.kind = MatchEventKind::stolen, .body = this, .other = owner, .item = item});
            }
            continue;
        }
        Body* other = named ? named->As<Body>() : nullptr;
        if (!other) {
            engine::Transform* parent = c->transform().parent();
            if (!parent) continue;
            other = parent->gameObject().GetComponent<Body>();
        }
        if (other) {
            tempBody = other;
            // A Body already dying this frame is still a touch; ChangeHealth ignores the hit.
            other->ChangeHealth(-(damage * engine::Time::deltaTime), this);
            result = false;
        }
    }
    return result;
}

// Expects an Item that no other Body still lists. The Item and its transform slot are pushed
// together, so the same index finds both; SetListing then gives the Item that index, which is size
// - 1 only after the push.
void Body::AddItem(Item* item) {
    item->SetSkin(skinName);
    ItemList.items_.push_back(item);
    ItemList.slots_.push_back(item->transform().slot());
    item->SetListing(this, ItemList.size() - 1);
    item->SetHasFollowed(true);
    item->SetFollowedObject(this);
    item->SetProtectState(true);
    ChangePerDamageAndCircle();
}

// Takes an Item out of both lists and keeps the order of the rest. An Item that is not listed only
// loses its follow flag and owner.
void Body::RemoveItem(Item* item) {
    std::vector<Item*>& items = ItemList.items_;
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) {
        const auto at = static_cast<std::size_t>(it - items.begin());
        items.erase(it);
        ItemList.slots_.erase(ItemList.slots_.begin() + static_cast<std::ptrdiff_t>(at));
        // The erase shifts later followers down by one, so each stored index must follow: removing
        // index 2 of 5 moves 3 and 4 to 2 and 3.
        for (std::size_t k = at; k < ItemList.size(); ++k)
            ItemList[k]->SetListedAt(k);
        if (item->listedBody() == this) item->ClearListing();
    }
    item->SetHasFollowed(false);
    item->SetFollowedObject(nullptr);
    ChangePerDamageAndCircle();
}

// Starts a formation as a skill. skillState is set before the event is written, because SkillEvent
// reads the skill's number from it.
void Body::ChangeGroupStyle(GroupStyle m_groupStyle) {
    if (skillState != SkillState::none) return;
    skillState = SkillState::changeGroupStyle;
    SkillEvent(MatchEventKind::skillStarted);
    groupStyle = m_groupStyle;
    if (m_groupStyle == GroupStyle::snakeLine) {
        ChangeToSnakeLineStyle();
    } else if (m_groupStyle == GroupStyle::circle) {
        ChangeToCirclrStyle();
    }
}

void Body::ChangeToCirclrStyle() {
    const std::size_t n = ItemList.size();
    if (defendCircleCollider) circleRadius = defendCircleCollider->radius();
    if (n == 0) return;
    const glm::vec3 centre = transform().position();
    for (std::size_t i = 0; i < n; ++i) {
        Item* item = ItemList[i];
        item->SetHasFollowed(false);
        // Spreads the followers evenly over a full turn: with 4 of them the angles are 0, 90, 180
        // and 270 degrees, and a circle radius of 1 puts them 3 units out.
        const float a = (6.2831855f / static_cast<float>(n)) * static_cast<float>(i);
        const glm::vec3 p =
            centre + glm::vec3(engine::Cos(a), engine::Sin(a), 0.0f) * (circleRadius * 3.0f);
        item->transform().SetPosition(p);
        item->offsetPos = p - centre;
    }
}

void Body::ChangeToSnakeLineStyle() {
    const std::size_t n = ItemList.size();
    const glm::vec3 back = -transform().up();
    if (n == 0) return;
    ItemList[0]->transform().SetPosition(transform().position() + back * 0.5f);
    // Runs front to back, as each Item is placed half a unit behind the one already moved: the
    // first ends 0.5 behind the Body, the second 1.0, the third 1.5.
    for (std::size_t i = 1; i < n; ++i) {
        ItemList[i]->SetHasFollowed(false);
        ItemList[i]->transform().SetPosition(ItemList[i - 1]->transform().position() + back * 0.5f);
    }
}

void Body::SnakeLineFollow() {
    const std::size_t n = ItemList.size();
    if (n < 2) return;
    // The share of the gap closed in this frame: a 0.02 s frame at the default speed of 5 closes a
    // tenth. The clamp stops a frame longer than 0.2 s from overshooting the target.
    const float t = std::clamp(engine::Time::deltaTime * snakeItemSpeed, 0.0f, 1.0f);
    auto lerp = [t](const glm::vec3& a, const glm::vec3& b) { return a + (b - a) * t; };
    engine::Transform& first = ItemList[0]->transform();
    first.SetPosition(lerp(first.position(), transform().position()));
    // Each Item chases the one ahead after that one has moved, so the order of the list is the
    // order of the line.
    for (std::size_t i = 1; i < n; ++i) {
        engine::Transform& it = ItemList[i]->transform();
        it.SetPosition(lerp(it.position(), ItemList[i - 1]->transform().position()));
    }
}

void Body::ResetGroupStyle() {
    groupStyle = GroupStyle::common;
    for (Item* item : ItemList)
        item->SetHasFollowed(true);
}

void Body::CircleFollow() {
    const std::size_t n = ItemList.size();
    if (n == 0) return;
    const glm::vec3 centre = transform().position();
    for (std::size_t i = 0; i < n; ++i) {
        ItemList[i]->SetHasFollowed(false);
        const float a = (6.2831855f / static_cast<float>(n)) * static_cast<float>(i);
        ItemList[i]->transform().SetPosition(
            centre + glm::vec3(engine::Cos(a), engine::Sin(a), 0.0f) * (circleRadius * 3.0f));
    }
}

// ---- skills ---------------------------------------------------------------------------------

void Body::ScaleCircle() {
    if (skillState != SkillState::none || !denfendCircle) return;
    engine::Transform& circle = denfendCircle->transform();
    originalDefendCircleScale = circle.localScale();
    skillState = SkillState::toBigger;
    SkillEvent(MatchEventKind::skillStarted);
    circle.SetLocalScale(circle.localScale() * circleScaleFactor);
}

void Body::ThrowCircle() {
    if (skillState != SkillState::none || !splitCircle) return;
    skillState = SkillState::ThrowCircle;
    SkillEvent(MatchEventKind::skillStarted);
    splitCircle->gameObject().SetActive(true);
    splitCircle->Init(gameObject(), 1.5f);
}

void Body::SpeedBody() {
    if (skillState != SkillState::none) return;
    skillState = SkillState::speedUp;
    SkillEvent(MatchEventKind::skillStarted);
    currentSpeedScale = addSpeedFactor;
    engine::Log::Line("to speed up");
}

void Body::SkillEvent(MatchEventKind kind) {
    MatchEvents::Write({.kind = kind, .body = this, .detail = static_cast<int>(skillState)});
}

void Body::ResetDenfendCirlcleScale() {
    if (denfendCircle) denfendCircle->transform().SetLocalScale(originalDefendCircleScale);
}

// Runs a skill in two spans from one clock: the effect ends at effectTime, but the skill stays
// occupied until renewTime. With the speed-up's 5 and 12 seconds, the last 7 are pure waiting.
// effectTime must not exceed renewTime, or the clock may stop before endEffect has run. One set of
// timer fields is enough because skillState lets only one skill run.
void Body::RunSkillTimer(float effectTime, float renewTime, engine::Image* image,
                         void (Body::*endEffect)()) {
    // The first call only arms the clock and counts no time; counting begins with the next call.
    if (!isStartCountTime) {
        isStartCountTime = true;
        skillEnd = false;
        countTime = 0.0f;
        if (image) {
            image->gameObject().SetActive(true);
            image->SetFillAmount(1.0f);
        }
        return;
    }
    countTime += engine::Time::deltaTime;
    // Shows the time left until the skill is ready: 6 seconds into a 12 second renewal the image
    // is half full.
    if (image) image->SetFillAmount(1.0f - countTime / renewTime);
    // skillEnd makes the effect end once, though countTime stays past effectTime for many frames.
    if (countTime >= effectTime && !skillEnd) {
        skillEnd = true;
        (this->*endEffect)();
        SkillEvent(MatchEventKind::skillEnded);
    }
    // Checked after the effect's end, so a long frame that passes both limits still undoes the
    // effect and reports it before skillState is freed.
    if (countTime >= renewTime) {
        isStartCountTime = false;
        if (image) image->gameObject().SetActive(false);
        skillState = SkillState::none;
    }
}

void Body::SkillTimeManager() {
    const MatchView* hud = View();
    switch (skillState) {
        case SkillState::none:
            break;
        case SkillState::toBigger:
            RunSkillTimer(persistScaleTime, renewScaleTime,
                          hud ? hud->SkillImage(skillState) : nullptr,
                          &Body::ResetDenfendCirlcleScale);
            break;
        case SkillState::speedUp:
            RunSkillTimer(persistAddSpeedTime, renewAddSpeedTime,
                          hud && isMyBody ? hud->SkillImage(skillState) : nullptr,
                          &Body::ResetSpeed);
            break;
        case SkillState::changeGroupStyle:
            RunSkillTimer(persistGroupTime, renewGroupTime,
                          hud ? hud->SkillImage(skillState) : nullptr, &Body::ResetGroupStyle);
            break;
        case SkillState::ThrowCircle:
            // The thrown circle is back once it is a descendant of this Body; the second test
            // rules out the Body's own transform.
            if (splitCircle && splitCircle->transform().IsChildOf(transform()) &&
                &splitCircle->transform() != &transform()) {
                SkillEvent(MatchEventKind::skillEnded);
                skillState = SkillState::none;
            }
            break;
    }
}
