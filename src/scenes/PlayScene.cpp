#include "src/scenes/PlayScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawing.h"
#include "engine/render/FloorRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "src/analytics/MatchAnalytics.h"
#include "src/hud/AndroidNativeManager.h"
#include "src/hud/UIManager.h"
#include "src/input/Autopilot.h"
#include "src/input/RestartKey.h"
#include "src/look/ArenaFloor.h"
#include "src/look/BodyLook.h"
#include "src/look/ItemLook.h"
#include "src/look/MatchEffects.h"
#include "src/look/PlayerMarker.h"
#include "src/match/Body.h"
#include "src/match/BodyAIManager.h"
#include "src/match/CameraControl.h"
#include "src/match/FlockManager.h"
#include "src/match/Item.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"
#include "src/match/ReplayTap.h"
#include "src/match/SplitCircle.h"
#include "src/scenes/PauseOverlay.h"
#include "src/scenes/PlayHud.h"
#include "src/scenes/ReplayHud.h"
#include "src/scenes/SoundUi.h"
#include "src/sound/MatchSounds.h"

namespace scenes {

using engine::GameObject;
using engine::Scene;

namespace {

// Drawing order, back to front. The sprites are drawn larger than the colliders the rules give
// (the Body's creature fills its defend circle, a creature's picture is about twice its catching
// area), so that they read on a phone.
enum Order : int {
    kDefendCircle = 1,
    kCreature = 3,      // with its follower ring just behind it
    kBodyCreature = 4,  // above its followers, which crowd onto it
    kHealthBack = 6,    // particles are drawn at 5
    kHealthFill = 7,
    kPlayerMarker = 8,
};
constexpr float kBodySpriteSize = 1.7f;
constexpr float kItemSpriteSize = 1.8f;  // before the arena's 0.4 scale of every Item
constexpr float kCameraHalfHeight = 10.0f;

// Every Body has one; only the player's shows it.
void BuildPlayerMarker(GameObject& root) {
    GameObject& o = root.scene().CreateObject("PlayerMarker", &root.transform());
    auto& arrow = o.AddComponent<engine::SpriteRenderer>();
    arrow.sprite = "UI/Marker";
    arrow.size = {0.9f, 0.9f};
    arrow.sortingOrder = kPlayerMarker;
    root.AddComponent<PlayerMarker>().arrow = &arrow;
    o.SetActive(false);
}

// Bodies find each other through their defend circles only; a Body has no other collider, so its
// own search never returns one of its own.
void BuildBody(GameObject& root) {
    Scene& scene = root.scene();
    root.tag = "Body";
    Body& body = root.AddComponent<Body>();
    root.AddComponent<BodyAIManager>().linkedBody = &body;
    body.flockManager = &root.AddComponent<FlockManager>();
    body.bodySprite = &root.AddComponent<engine::SpriteRenderer>();
    body.bodySprite->size = {kBodySpriteSize, kBodySpriteSize};
    body.bodySprite->sortingOrder = kBodyCreature;
    if (engine::Drawing::on()) root.AddComponent<BodyLook>();

    GameObject& circle = scene.CreateObject("DefendCircle", &root.transform());
    circle.tag = "DefendCircle";
    body.denfendCircle = &circle.AddComponent<engine::SpriteRenderer>();
    body.denfendCircle->sprite = "UI/DefendCircle";
    body.denfendCircle->size = {2.0f, 2.0f};
    body.denfendCircle->sortingOrder = kDefendCircle;
    // On the circle's own object: the catching area grows with the circle.
    body.defendCircleCollider = &circle.AddComponent<engine::CircleCollider2D>();
    body.defendCircleCollider->SetRadius(1.0f);
    body.defendCircleCollider->isTrigger = true;

    GameObject& thrown = scene.CreateObject("SplitCircle", &root.transform());
    auto& thrownLook = thrown.AddComponent<engine::SpriteRenderer>();
    thrownLook.sprite = "UI/DefendCircle";
    thrownLook.color = {1.0f, 0.6f, 0.2f, 0.8f};
    body.splitCircle = &thrown.AddComponent<SplitCircle>();
    thrown.SetActive(false);

    GameObject& label = scene.CreateObject("NameText", &root.transform());
    body.nameText = &label.AddComponent<engine::TextMesh>();
    body.nameText->color = {1, 1, 1, 1};
    body.nameText->maxWidth = 5.0f;  // a long name shrinks, then is cut, over its Body
    // 0.63 units are 12.3 CSS pixels on a phone 390 pixels high.
    body.nameText->characterSize = 0.66f;
    body.nameText->leastCharacterSize = 0.63f;

    GameObject& bar = scene.CreateObject("HealthBar", &root.transform());
    auto& back = bar.AddComponent<engine::SpriteRenderer>();
    back.sprite = "UI/BarBack";
    back.pivot = {0.0f, 0.5f};
    back.size = {1.0f, 0.16f};
    back.sortingOrder = kHealthBack;
    GameObject& inner = scene.CreateObject("HealthInbar", &bar.transform());
    auto& fill = inner.AddComponent<engine::SpriteRenderer>();
    fill.sprite = "UI/BarFill";
    fill.pivot = {0.0f, 0.5f};
    fill.sortingOrder = kHealthFill;
    inner.transform().SetLocalScale({1.0f, 0.16f, 1.0f});
    body.healthBar = &bar;
    body.healthInbar = &inner;

    if (engine::Drawing::on()) BuildPlayerMarker(root);

    GameObject& particles = scene.CreateObject("AttackParticle", &root.transform());
    if (engine::Drawing::on())
        body.particleSystem = &particles.AddComponent<engine::ParticleSystem>();
    particles.SetActive(false);
}

void BuildItem(GameObject& root) {
    root.tag = "Item";
    auto& sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite.size = {kItemSpriteSize, kItemSpriteSize};
    sprite.sortingOrder = kCreature;
    root.AddComponent<Item>();
    root.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
    sprite.backdrop = "UI/Ring";  // shown under followers only
    if (engine::Drawing::on()) root.AddComponent<ItemLook>();
}

engine::ParticleSystem& AddEffect(GameObject& parent, const char* name, std::size_t capacity,
                                  float lifetime, float drag, float endSize, std::uint32_t seed) {
    GameObject& o = parent.scene().CreateObject(name, &parent.transform());
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.SetCapacity(capacity);
    p.SetSeed(seed);
    p.lifetime = lifetime;
    p.drag = drag;
    p.endSize = endSize;
    p.sprite = "UI/Particle";
    return p;
}

void BuildEffects(Scene& scene) {
    GameObject& root = scene.CreateObject("MatchEffects");
    MatchEffects& effects = root.AddComponent<MatchEffects>();
    effects.pops = &AddEffect(root, "Pops", 160, 0.35f, 5.0f, 0.05f, 0x9E3779B9u);
    effects.sparks = &AddEffect(root, "Sparks", 96, 0.3f, 6.0f, 0.04f, 0x85EBCA6Bu);
    effects.bursts = &AddEffect(root, "Bursts", 192, 0.9f, 3.0f, 0.1f, 0xC2B2AE35u);
    effects.trails = &AddEffect(root, "Trails", 96, 0.5f, 1.0f, 0.1f, 0x27D4EB2Fu);
}

void BuildFloor(Scene& scene) {
    GameObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<engine::FloorRenderer>();
    floor.AddComponent<ArenaFloor>();
}

void BuildPlay(Scene& scene, const PlaySceneOptions& options) {
    const std::optional<float> matchSeconds =
        replay::BeginMatch(options.autopilot, options.matchSeconds);
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.AddComponent<replay::ReplayTap>();  // first of the updates: it counts the frames
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = kCameraHalfHeight;
    camera.backgroundColor = {0.05f, 0.06f, 0.08f, 1.0f};  // beyond the arena's border
    cameraObject.AddComponent<CameraControl>();
    cameraObject.AddComponent<RestartKey>();

    UIManager& hud = BuildPlayHud(scene, options.joystick);
    // Between the HUD and the pause menu: over the one, under the other.
    if (replay::Watching()) BuildReplayHud(scene);
    BuildPauseOverlay(scene, AddSoundSwitch(scene), hud.gameObject());
    scene.CreateObject("AndroidNativeManager").AddComponent<AndroidNativeManager>();

    GameObject& topLeft = scene.CreateObject("TopLeft");
    const float k = options.arenaScale;
    topLeft.transform().SetPosition({-50.0f * k, 30.0f * k, 0.0f});
    GameObject& bottomRight = scene.CreateObject("BottomRight");
    bottomRight.transform().SetPosition({50.0f * k, -30.0f * k, 0.0f});

    MapManager& map = scene.CreateObject("MapManager").AddComponent<MapManager>();
    map.referencePosition = {&topLeft, &bottomRight};
    map.bodyTemplate = MakeBodyTemplate();
    map.itemTemplate = MakeItemTemplate();
    if (matchSeconds) map.course.SetTimeLeft(*matchSeconds);
    // Heard with or without drawing.
    map.gameObject().AddComponent<MatchSounds>();
    map.gameObject().AddComponent<MatchAnalytics>();
    BuildFloor(scene);
    // Nothing cosmetic when nothing is drawn: no look polls a Body or an Item, no burst flies.
    if (engine::Drawing::on()) BuildEffects(scene);
    map.view = &hud;

    if (options.autopilot) {
        scene.CreateObject("Autopilot").AddComponent<Autopilot>();
    } else if (const replay::Replay* watched = replay::Watched(); watched && watched->autopilot) {
        scene.CreateObject("Autopilot").AddComponent<replay::ReplayDriver>();
    }
    // Last of the updates made here: the rules run on the intent just written.
    map.gameObject().AddComponent<MatchStepper>().map = &map;
}

}  // namespace

engine::Prefab MakeBodyTemplate() {
    return engine::Prefab{"Body", BuildBody};
}

engine::Prefab MakeItemTemplate() {
    return engine::Prefab{"Item", BuildItem};
}

void RegisterPlayScene(const PlaySceneOptions& options) {
    engine::SceneManager::Register(kPlaySceneName,
                                   [options](Scene& scene) { BuildPlay(scene, options); });
}

}  // namespace scenes
