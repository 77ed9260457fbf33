#include "src/scenes/WelcomeScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "src/frontend/AndroidNativeManager.h"
#include "src/frontend/DisplayItem.h"
#include "src/frontend/SkinPanelManager.h"
#include "src/frontend/WelcomeUIManager.h"
#include "src/scenes/SoundUi.h"
#include "src/scenes/UiBuild.h"

namespace scenes {

using engine::GameObject;
using namespace scenes::ui;

namespace {

void BuildTile(GameObject& root) {
    engine::Scene& scene = root.scene();
    engine::RectTransform& rect = engine::RectTransform::Of(root);
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {150, 190};
    AddImage(root, "UI/ShopTile");
    DisplayItem& item = root.AddComponent<DisplayItem>();
    GameObject& skin =
        Widget(scene, root, "Skin", {{0.5f, 0.5f}, {0.5f, 0.5f}, {110, 110}, {0, 10}});
    item.mainImage = &AddImage(skin, "Character/js1");
    item.mainImage->raycastTarget = false;
    GameObject& lock = Widget(scene, root, "Lock", {{0.5f, 0.5f}, {0.5f, 0.5f}, {56, 56}, {0, 10}});
    item.lockImage = &AddImage(lock, "UI/Lock");
    item.lockImage->raycastTarget = false;
    GameObject& mark = Widget(scene, root, "Selected", {{1, 1}, {1, 1}, {44, 44}, {-6, -6}});
    item.selectImage = &AddImage(mark, "UI/Selected");
    item.selectImage->raycastTarget = false;
    mark.SetActive(false);
}

void BuildShop(engine::Scene& scene, GameObject& canvas, WelcomeUIManager& welcome) {
    GameObject& panel =
        Widget(scene, canvas, "SkinPanel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {900, 520}, {0, 0}});
    AddImage(panel, "UI/Panel", {0.95f, 0.95f, 1.0f, 0.98f});
    SkinPanelManager& shop = panel.AddComponent<SkinPanelManager>();
    shop.displayItemTemplate = MakeShopTileTemplate();
    GameObject& content =
        Widget(scene, panel, "Content", {{0.5f, 1}, {0.5f, 1}, {860, 420}, {0, -20}});
    shop.content = &content;

    GameObject& buy =
        Widget(scene, panel, "BuyButton", {{0.5f, 0}, {0.5f, 0}, {220, 64}, {-120, 20}});
    shop.buyButton = &AddButton(scene, buy, "UI/Button", "购买");
    GameObject& cost = Widget(scene, buy, "Cost", {{1, 0.5f}, {0, 0.5f}, {120, 48}, {16, 0}});
    shop.costText = &AddText(cost, "", 28, engine::TextAnchor::MiddleLeft);
    SkinPanelManager* shopPtr = &shop;
    shop.buyButton->onClick.AddListener([shopPtr] { shopPtr->BuySkin(); });
    buy.SetActive(false);

    GameObject& close =
        Widget(scene, panel, "CloseButton", {{0.5f, 0}, {0.5f, 0}, {220, 64}, {180, 20}});
    engine::Button& closeButton = AddButton(scene, close, "UI/Button", "关闭");
    GameObject* panelPtr = &panel;
    closeButton.onClick.AddListener([shopPtr, panelPtr] { shopPtr->CloseSkinPanel(*panelPtr); });

    welcome.skinPanel = &panel;
    panel.SetActive(false);  // hidden until the profile is loaded and the head is pressed
}

void BuildWelcome(engine::Scene& scene) {
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    scene.CreateObject("AndroidNativeManager").AddComponent<AndroidNativeManager>();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    WelcomeUIManager& welcome = canvas.AddComponent<WelcomeUIManager>();

    GameObject& back =
        Widget(scene, canvas, "Background", {{0.5f, 0.5f}, {0.5f, 0.5f}, {960, 960}, {0, 0}});
    AddImage(back, "UI/Background", {0.6f, 0.7f, 0.9f, 1.0f}).raycastTarget = false;

    GameObject& title = Widget(scene, canvas, "Title", {{0.5f, 1}, {0.5f, 1}, {600, 90}, {0, -40}});
    AddText(title, "Swarm Arena", 64).color = {1.0f, 0.92156863f, 0.015686275f, 1.0f};

    GameObject& head =
        Widget(scene, canvas, "HeadButton", {{0.5f, 0.5f}, {0.5f, 0.5f}, {128, 128}, {0, 90}});
    welcome.headButton = &AddButton(scene, head, "Character/js1", "");

    GameObject& name =
        Widget(scene, canvas, "NameInput", {{0.5f, 0.5f}, {0.5f, 0.5f}, {320, 56}, {0, -10}});
    AddImage(name, "UI/Panel", {1, 1, 1, 0.9f});
    engine::InputField& field = name.AddComponent<engine::InputField>();
    field.characterLimit = 16;
    GameObject& nameLabel =
        Widget(scene, name, "Text", {{0.5f, 0.5f}, {0.5f, 0.5f}, {300, 48}, {0, 0}});
    engine::Text& nameText = AddText(nameLabel, "", 30);
    nameText.color = {0.1f, 0.1f, 0.15f, 1};
    field.textComponent = &nameText;
    welcome.nameInput = &field;
    WelcomeUIManager* w = &welcome;
    field.onEndEdit.AddListener([w](const std::string&) { w->SetName(); });

    GameObject& coins = Widget(scene, canvas, "Coins", {{0, 1}, {0, 1}, {48, 48}, {24, -24}});
    AddImage(coins, "UI/Coin").raycastTarget = false;
    GameObject& coinsLabel =
        Widget(scene, coins, "CoinsText", {{1, 0.5f}, {0, 0.5f}, {200, 48}, {10, 0}});
    welcome.coinsText = &AddText(coinsLabel, "0", 32, engine::TextAnchor::MiddleLeft);

    GameObject& level = Widget(scene, canvas, "Level", {{1, 1}, {1, 1}, {160, 48}, {-24, -24}});
    welcome.xpText = &AddText(level, "Lv.1", 32, engine::TextAnchor::MiddleRight);

    GameObject& relaxing =
        Widget(scene, canvas, "RelaxingButton", {{0.5f, 0}, {0.5f, 0}, {256, 96}, {-150, 70}});
    welcome.relaxingButton = &AddButton(scene, relaxing, "UI/ButtonRelaxing", "休闲模式", 32);
    GameObject& battle =
        Widget(scene, canvas, "BattleButton", {{0.5f, 0}, {0.5f, 0}, {256, 96}, {150, 70}});
    welcome.battleButton = &AddButton(scene, battle, "UI/ButtonBattle", "战斗模式", 32);

    BuildShop(scene, canvas, welcome);
    AddSoundButton(scene, canvas, AddSoundSwitch(scene), {{1, 0}, {1, 0}, {72, 72}, {-24, 24}});
}

}  // namespace

engine::Prefab MakeShopTileTemplate() {
    return engine::Prefab{"DisplayItem", BuildTile};
}

void RegisterWelcomeScene() {
    engine::SceneManager::Register(kWelcomeSceneName, BuildWelcome);
}

}  // namespace scenes
