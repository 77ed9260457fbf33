/*
 * Builds the welcome screen in code, widget by widget, when the scene manager runs the registered
 * BuildWelcome. The helpers here lay out and wire: the widgets that change later are handed over
 * as pointers in fields of WelcomeUIManager, SkinPanelManager and DisplayItem, and presses are
 * passed on to those components. Inside one canvas the build order is the drawing order, so moving
 * a call changes what covers what. Shop tiles are not built with the scene; SkinPanelManager gets
 * a template whose builder is BuildTile.
 */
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
#include "src/data/PlayerData.h"
#include "src/frontend/DisplayItem.h"
#include "src/frontend/SettingsPanel.h"
#include "src/frontend/SkinPanelManager.h"
#include "src/frontend/WelcomeUIManager.h"
#include "src/hud/AndroidNativeManager.h"
#include "src/look/UiFlight.h"
#include "src/match/MatchInput.h"
#include "src/scenes/HintsUi.h"
#include "src/scenes/ReplayList.h"
#include "src/scenes/SettingsUi.h"
#include "src/scenes/SoundUi.h"
#include "src/scenes/UiBuild.h"

namespace scenes {

using engine::GameObject;
using namespace scenes::ui;

namespace {

// Fills an empty root with one shop tile and stores its changing parts in the DisplayItem. Names,
// prices and states start as empty texts, so a tile shows nothing useful until its item is filled
// in.
void BuildTile(GameObject& root) {
    engine::Scene& scene = root.scene();
    engine::RectTransform& rect = engine::RectTransform::Of(root);
    // Anchor and pivot are both top centre, so a tile's position is the distance from the middle
    // of its parent's top edge to the middle of its own.
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {150, 176};
    AddImage(root, "UI/ShopTile");
    DisplayItem& item = root.AddComponent<DisplayItem>();
    GameObject& skin = Widget(scene, root, "Skin", {{0.5f, 0.5f}, {0.5f, 0.5f}, {92, 92}, {0, 30}});
    item.mainImage = &AddImage(skin, "Character/js1");
    // The pictures on the tile take no raycasts; otherwise they would catch a press meant for the
    // tile under them.
    item.mainImage->raycastTarget = false;
    GameObject& lock = Widget(scene, root, "Lock", {{0.5f, 0.5f}, {0.5f, 0.5f}, {48, 48}, {0, 30}});
    item.lockImage = &AddImage(lock, "UI/Lock");
    item.lockImage->raycastTarget = false;
    GameObject& mark = Widget(scene, root, "Selected", {{1, 1}, {1, 1}, {40, 40}, {-6, -6}});
    item.selectImage = &AddImage(mark, "UI/Selected");
    item.selectImage->raycastTarget = false;
    mark.SetActive(false);
    GameObject& name =
        Widget(scene, root, "Name", {{0.5f, 0.5f}, {0.5f, 0.5f}, {130, 26}, {0, -30}});
    item.nameText = &AddLine(name, "", 20);
    item.nameText->minFontSize = 17;  // 12 CSS pixels on a phone 390 pixels high
    item.nameText->color = kInk;
    // The price on the tile's lower band, beside a coin.
    GameObject& tag = Widget(scene, root, "Price", {{0.5f, 0}, {0.5f, 0}, {124, 28}, {0, 18}});
    GameObject& coin = Widget(scene, tag, "Coin", {{0, 0.5f}, {0, 0.5f}, {24, 24}, {12, 0}});
    AddImage(coin, "UI/Coin").raycastTarget = false;
    GameObject& price = Widget(scene, tag, "PriceText", {{0, 0.5f}, {0, 0.5f}, {76, 28}, {42, 0}});
    item.priceText = &AddLine(price, "", 20, engine::TextAnchor::MiddleLeft);
    item.priceText->color = kInk;
    item.priceTag = &tag;
    // Same place and size as the price tag, so the two would overlap if both were shown; the state
    // starts hidden.
    GameObject& state = Widget(scene, root, "State", {{0.5f, 0}, {0.5f, 0}, {124, 28}, {0, 18}});
    item.stateText = &AddLine(state, "", 20);
    item.stateText->color = kInk;
    state.SetActive(false);
}

// The shop over a dim layer that hides the menu and stops its presses; the coin balance stays
// drawn above it (built later, see BuildWelcome).
void BuildShop(engine::Scene& scene, GameObject& canvas, WelcomeUIManager& welcome) {
    GameObject& shopLayer = Backdrop(scene, canvas, "SkinPanel", {0.05f, 0.07f, 0.12f, 0.85f});
    SkinPanelManager& shop = shopLayer.AddComponent<SkinPanelManager>();
    // On a canvas 540 units high the panel's top edge lies 270 + 36 - 225 = 81 units below the
    // screen's top. The coin balance ends at 24 + 48 = 72, so the panel stays clear of it.
    GameObject& panel =
        Widget(scene, shopLayer, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {880, 450}, {0, -36}});
    AddImage(panel, "UI/PanelWide");
    shop.displayItemTemplate = MakeShopTileTemplate();
    // The content ends 8 + 360 = 368 units below the panel's top, exactly where the buttons begin
    // (450 - 14 - 68 = 368). A taller content would run under them.
    GameObject& content =
        Widget(scene, panel, "Content", {{0.5f, 1}, {0.5f, 1}, {860, 360}, {0, -8}});
    shop.content = &content;
    // Above the tiles, which are made later inside the content.
    UiFlight& burst = panel.AddComponent<UiFlight>();
    // Ten hidden sparks, all centred on the panel's top edge middle: even ones are particles, odd
    // ones coins. The burst keeps pointers to their images, so they are made once and used again
    // for each purchase.
    for (int i = 0; i < 10; ++i) {
        GameObject& o =
            Widget(scene, panel, "PurchaseSpark", {{0.5f, 1}, {0.5f, 0.5f}, {22, 22}, {0, 0}});
        engine::Image& image = AddImage(o, i % 2 ? "UI/Coin" : "UI/Particle", kYellow);
        image.raycastTarget = false;
        o.SetActive(false);
        burst.pieces.push_back({&image, {0, 0}, {0, 0}, 0.0f});
    }
    burst.fade = true;
    burst.duration = 0.5f;
    shop.purchaseBurst = &burst;

    GameObject& buy =
        Widget(scene, panel, "BuyButton", {{0.5f, 0}, {0.5f, 0}, {200, 68}, {-210, 14}});
    shop.buyButton = &AddButton(scene, buy, "UI/Button", TextId::shopBuy);
    // Must follow AddButton, which puts the Image on the object.
    shop.buyImage = buy.GetComponent<engine::Image>();
    // Coin and cost hang outside the button, measured from its right edge: the coin spans 14 to 46
    // and the cost 52 to 162. That ends at 52 from the panel's middle, short of the close button's
    // left edge at 130.
    GameObject& coin = Widget(scene, buy, "Coin", {{1, 0.5f}, {0, 0.5f}, {32, 32}, {14, 0}});
    AddImage(coin, "UI/Coin").raycastTarget = false;
    GameObject& cost = Widget(scene, buy, "Cost", {{1, 0.5f}, {0, 0.5f}, {110, 48}, {52, 0}});
    shop.costText = &AddLine(cost, "", 28, engine::TextAnchor::MiddleLeft);
    shop.costText->color = kInk;
    SkinPanelManager* shopPtr = &shop;
    shop.buyButton->onClick.AddListener([shopPtr] { shopPtr->BuySkin(); });
    // Hiding the button hides its coin and cost too, as they are its children.
    buy.SetActive(false);

    GameObject& close =
        Widget(scene, panel, "CloseButton", {{0.5f, 0}, {0.5f, 0}, {200, 68}, {230, 14}});
    engine::Button& closeButton = AddButton(scene, close, "UI/Button", TextId::shopClose);
    GameObject* layerPtr = &shopLayer;
    closeButton.onClick.AddListener([shopPtr, layerPtr] { shopPtr->CloseSkinPanel(*layerPtr); });

    welcome.skinPanel = &shopLayer;
    shopLayer.SetActive(false);  // hidden until the profile is loaded and the head is pressed
}

// A mode button: its icon on the left, its label in the space right of it.
engine::Button& BuildModeButton(engine::Scene& scene, GameObject& canvas, const char* name, float x,
                                const char* sprite, const char* icon, TextId label) {
    // The x is the button's middle, counted from the middle of the screen. At -150 and 150,
    // buttons 256 wide leave a gap of 300 - 256 = 44.
    GameObject& o = Widget(scene, canvas, name, {{0.5f, 0}, {0.5f, 0}, {256, 96}, {x, 70}});
    // No label of its own, as that would not make room for the icon. The icon ends at 16 + 68 =
    // 84, the separate label runs from 92 to 240, and 16 units stay free at the right.
    engine::Button& button = AddButton(scene, o, sprite, "");
    GameObject& picture = Widget(scene, o, "Icon", {{0, 0.5f}, {0, 0.5f}, {68, 68}, {16, 2}});
    AddImage(picture, icon).raycastTarget = false;
    GameObject& text = Widget(scene, o, "Label", {{0, 0.5f}, {0, 0.5f}, {148, 72}, {92, 3}});
    AddLine(text, label, 32).color = kPaper;
    return button;
}

// Runs on each load of the scene. The sound switch comes before the settings panel and the sound
// button, which both take it, and the settings panel before the button that opens it.
void BuildWelcome(engine::Scene& scene) {
    replay::StopWatching();  // the welcome screen plays no replay: the next match is played
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    scene.CreateObject("AndroidNativeManager").AddComponent<AndroidNativeManager>();
    GameObject& canvas = scene.CreateObject("Canvas");
    // Sizes on this canvas count in 540ths of the screen height: on a screen 390 pixels high, 68
    // units are 68 * 390 / 540, about 49 pixels.
    canvas.AddComponent<engine::Canvas>().referenceHeight = 540.0f;
    WelcomeUIManager& welcome = canvas.AddComponent<WelcomeUIManager>();
    SoundSwitch& sound = AddSoundSwitch(scene);
    // Its own canvas, made now: drawn over everything of this one, the shop too.
    SettingsPanel& settings = BuildSettingsPanel(scene, sound);

    GameObject& back = Backdrop(scene, canvas, "Background", glm::vec4(1.0f));
    back.GetComponent<engine::Image>()->sprite = "UI/Background";
    back.GetComponent<engine::Image>()->color = {0.6f, 0.7f, 0.9f, 1.0f};
    // The background fills the screen but takes no presses.
    back.GetComponent<engine::Image>()->raycastTarget = false;

    GameObject& title = Widget(scene, canvas, "Title", {{0.5f, 1}, {0.5f, 1}, {560, 90}, {0, -30}});
    AddLine(title, TextId::title, 64).color = kYellow;

    GameObject& head =
        Widget(scene, canvas, "HeadButton", {{0.5f, 0.5f}, {0.5f, 0.5f}, {128, 128}, {0, 70}});
    // No listener is added here or to the mode buttons below; the manager gets the pointers
    // instead.
    welcome.headButton = &AddButton(scene, head, "Character/js1", "");

    GameObject& name =
        Widget(scene, canvas, "NameInput", {{0.5f, 0.5f}, {0.5f, 0.5f}, {360, 68}, {0, -34}});
    AddImage(name, "UI/Panel", {1, 1, 1, 0.95f});
    engine::InputField& field = name.AddComponent<engine::InputField>();
    // Any name a person types or pastes; the bound only keeps the save file readable.
    field.characterLimit = static_cast<int>(PlayerData::kMaxNameCharacters);
    GameObject& nameLabel =
        Widget(scene, name, "Text", {{0.5f, 0.5f}, {0.5f, 0.5f}, {336, 56}, {0, 0}});
    engine::Text& nameText = AddLine(nameLabel, "", 30);
    nameText.color = kInk;
    field.textComponent = &nameText;
    welcome.nameInput = &field;
    WelcomeUIManager* w = &welcome;
    // The text passed to the listener is dropped, since SetName takes no argument; the manager has
    // the field itself through nameInput.
    field.onEndEdit.AddListener([w](const std::string&) { w->SetName(); });

    welcome.relaxingButton =
        &BuildModeButton(scene, canvas, "RelaxingButton", -150, "UI/ButtonRelaxing",
                         "UI/IconRelaxing", TextId::relaxingMode);
    welcome.battleButton = &BuildModeButton(scene, canvas, "BattleButton", 150, "UI/ButtonBattle",
                                            "UI/IconBattle", TextId::battleMode);

    // 68 units: 48 CSS pixels on a phone 390 pixels high, the least a thumb hits surely.
    AddSettingsButton(scene, canvas, settings, {{0, 0.5f}, {0, 0.5f}, {140, 68}, {24, 52}});
    // Its middle is 86 units below that of the settings button; at 68 high each, 18 units stay
    // free between them.
    AddLanguageButton(scene, canvas, {{0, 0.5f}, {0, 0.5f}, {140, 68}, {24, -34}});
    AddHintsButton(scene, canvas, {{1, 0}, {1, 0}, {72, 72}, {-116, 24}});

    // Under the shop, which covers the whole screen while it is open.
    AddSoundButton(scene, canvas, sound, {{1, 0}, {1, 0}, {72, 72}, {-24, 24}});

    // Both cover the screen while open, the shop over the replays' button.
    BuildReplayList(scene, canvas);
    // Fills welcome.skinPanel, so the manager has no shop to open before this call.
    BuildShop(scene, canvas, welcome);

    // Drawn after the shop, so the balance stays in sight while shopping.
    GameObject& coins = Widget(scene, canvas, "Coins", {{0, 1}, {0, 1}, {48, 48}, {24, -24}});
    AddImage(coins, "UI/Coin").raycastTarget = false;
    // A child of the coin picture, placed from its right edge, so both move together.
    GameObject& coinsLabel =
        Widget(scene, coins, "CoinsText", {{1, 0.5f}, {0, 0.5f}, {200, 48}, {10, 0}});
    welcome.coinsText = &AddLine(coinsLabel, "0", 32, engine::TextAnchor::MiddleLeft);

    GameObject& level = Widget(scene, canvas, "Level", {{1, 1}, {1, 1}, {160, 48}, {-24, -24}});
    welcome.xpText = &AddLine(level, "", 32, engine::TextAnchor::MiddleRight);
}

}  // namespace

// The prefab holds the builder function, not a finished object, so a change in BuildTile reaches
// every tile made from it.
engine::Prefab MakeShopTileTemplate() {
    return engine::Prefab{"DisplayItem", BuildTile};
}

// Builds nothing yet; it must run before the scene is loaded by name.
void RegisterWelcomeScene() {
    engine::SceneManager::Register(kWelcomeSceneName, BuildWelcome);
}

}  // namespace scenes
