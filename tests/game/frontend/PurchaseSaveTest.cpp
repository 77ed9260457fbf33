#include "../GameFixture.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "src/frontend/DisplayItem.h"
#include "src/frontend/SkinPanelManager.h"
#include "src/frontend/WelcomeUIManager.h"

namespace {

using gametest::PlayFixture;

class PurchaseSaveTest : public PlayFixture {};

// A crash can stop the game between any two saves, so every save of a purchase must hold the
// coins and the skin together: paid and unlocked, or neither.
TEST_F(PurchaseSaveTest, EverySaveOfAPurchaseHoldsCoinsAndSkinTogether) {
    WriteSaveFile(R"({"coinsNumber":1000})");
    Welcome();
    WelcomeUIManager::instance->ShowSkinPanel();
    SkinPanelManager& shop = *SkinPanelManager::instance;
    shop.tiles()[7]->OnPointerDown(engine::PointerEventData{});
    engine::Log::Clear();
    shop.buyButton->onClick.Invoke();
    int saves = 0;
    for (const std::string& line : engine::Log::Lines()) {
        if (!line.starts_with("str is")) continue;
        ++saves;
        const nlohmann::json j = nlohmann::json::parse(line.substr(6));
        const bool paid = j["coinsNumber"] == 200;
        const bool unlocked = j["skinLockState"]["js8"] == false;
        EXPECT_TRUE(j["coinsNumber"] == 1000 || paid) << line;
        EXPECT_EQ(paid, unlocked) << line;
    }
    EXPECT_GE(saves, 1);
    EXPECT_NE(SaveFile().find(R"("coinsNumber":200)"), std::string::npos);
}

}  // namespace
