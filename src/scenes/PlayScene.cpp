#include "src/scenes/PlayScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "src/ai/BodyAIManager.h"
#include "src/body/Body.h"
#include "src/body/SplitCircle.h"
#include "src/frontend/AndroidNativeManager.h"
#include "src/hud/UIManager.h"
#include "src/input/Autopilot.h"
#include "src/items/FlockManager.h"
#include "src/items/Item.h"
#include "src/match/CameraControl.h"
#include "src/match/MapManager.h"
#include "src/scenes/PlayHud.h"

namespace scenes {

using engine::GameObject;
using engine::Scene;

namespace {

// Bodies find each other through their defend circles only; a Body has no other collider, so its
// own search never returns one of its own.
void BuildBody(GameObject& root) {
    Scene& scene = root.scene();
    root.tag = "Body";
    Body& body = root.AddComponent<Body>();
    root.AddComponent<BodyAIManager>().linkedBody = &body;
    body.flockManager = &root.AddComponent<FlockManager>();
    body.bodySprite = &root.AddComponent<engine::SpriteRenderer>();
    body.bodySprite->size = {1.2f, 1.2f};
    body.bodySprite->sortingOrder = 2;

    GameObject& circle = scene.CreateObject("DefendCircle", &root.transform());
    circle.tag = "DefendCircle";
    body.denfendCircle = &circle.AddComponent<engine::SpriteRenderer>();
    body.denfendCircle->sprite = "UI/DefendCircle";
    body.denfendCircle->size = {2.0f, 2.0f};
    body.denfendCircle->sortingOrder = 1;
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

    GameObject& bar = scene.CreateObject("HealthBar", &root.transform());
    auto& back = bar.AddComponent<engine::SpriteRenderer>();
    back.sprite = "UI/BarBack";
    back.pivot = {0.0f, 0.5f};
    back.size = {1.0f, 0.16f};
    back.sortingOrder = 5;
    GameObject& inner = scene.CreateObject("HealthInbar", &bar.transform());
    auto& fill = inner.AddComponent<engine::SpriteRenderer>();
    fill.sprite = "UI/BarFill";
    fill.pivot = {0.0f, 0.5f};
    fill.sortingOrder = 6;
    inner.transform().SetLocalScale({1.0f, 0.16f, 1.0f});
    body.healthBar = &bar;
    body.healthInbar = &inner;

    GameObject& particles = scene.CreateObject("AttackParticle", &root.transform());
    body.particleSystem = &particles.AddComponent<engine::ParticleSystem>();
    particles.SetActive(false);
}

void BuildItem(GameObject& root) {
    root.tag = "Item";
    root.AddComponent<engine::SpriteRenderer>().sortingOrder = 3;
    root.AddComponent<Item>();
    root.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
}

void BuildPlay(Scene& scene, const PlaySceneOptions& options) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject.AddComponent<engine::Camera>().orthographicSize = 12.0f;
    cameraObject.AddComponent<CameraControl>();

    UIManager& hud = BuildPlayHud(scene, options.joystick);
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
    map.view = &hud;

    if (options.autopilot) scene.CreateObject("Autopilot").AddComponent<Autopilot>();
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
