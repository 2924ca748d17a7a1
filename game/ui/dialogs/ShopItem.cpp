/*
 * Drives one shop row, from showing a car level to buying it. SetProperty sets the parts that stay
 * fixed for the level and calls UpdateProperty, which can be called again whenever the player's
 * level or the purchase limits change. OnClickBuy reads the limits afresh at the click and hands
 * the purchase to the play service, which gets the place, level and currency.
 */
#include "game/ui/dialogs/ShopItem.h"

#include "engine/scene/Color.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/PlayService.h"
#include "game/data/LevelProperty.h"
#include "game/data/Texts.h"
#include "game/display/ListRow.h"
#include "game/display/MessageManager.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/MathEx.h"
#include "game/services/PlayerService.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <string>

namespace Vornhal {

namespace {

// Black turns the picture of a level not yet reached into a silhouette; white has to be set again
// once it is reached, because the row keeps its image.
constexpr engine::Color kWhite{255, 255, 255, 255};
constexpr engine::Color kBlack{0, 0, 0, 255};

void SetText(engine::Label* label, const std::string& text)
{
    if (label != nullptr)
        label->SetText(text);
}

} // namespace

void ShopItem::Register(engine::ComponentRegistry& registry)
{
    registry.Register<ShopItem>("ShopItem");
}

void ShopItem::OnCreated()
{
    iconCar = Require<engine::Image>("iconCar");
    levelText = Require<engine::Label>("Badge/levelText");
    nameText = Require<engine::Label>("nameText");
    earnText = Require<engine::Label>("earnText");
    buttonBuy = BindClick(*this, "buttonBuy", &ShopItem::OnClickBuy);
    iconCost = Require<engine::Image>("buttonBuy/iconCost");
    costText = Require<engine::Label>("buttonBuy/costText");
}

void ShopItem::SetProperty(const LevelProperty* property)
{
    _property = property;
    if (_property == nullptr)
        return;
    if (iconCar != nullptr)
        iconCar->SetSprite(ResourceManager::GetCarSprite(_property->level));
    SetText(levelText, std::to_string(_property->level));
    UpdateProperty();
}

// Reads _property unchecked, so callers must have made sure that a row is set.
void ShopItem::ShowCoinPrice()
{
    if (iconCost != nullptr)
        iconCost->SetSprite(ResourceManager::GetMoneyIcon(MoneyType::Coin));
    SetText(costText, MathEx::FormatLong(static_cast<std::int64_t>(_property->GetCost(MoneyType::Coin)), 3));
}

void ShopItem::UpdateProperty()
{
    const PlayerService* player = PlayerService::Instance();
    const PlayService* play = PlayService::Instance();
    if (_property == nullptr || player == nullptr || play == nullptr)
        return;
    // The tests below run from the strictest limit down, and the order matters. With player level
    // 10, purchase level 7 and fast level 5, level 11 is hidden, 8 to 10 show name and earnings
    // but no price, 6 and 7 cost diamonds, and 1 to 5 cost coins.
    const int k = _property->level;
    const auto enable = [this](bool on) {
        if (buttonBuy != nullptr)
            buttonBuy->SetInteractable(on);
    };
    if (player->Level() < k) {
        SetText(nameText, HIDDEN_TEXT);
        SetText(earnText, HIDDEN_TEXT);
        if (iconCar != nullptr)
            iconCar->SetColor(kBlack);
        enable(false);
        if (iconCost != nullptr)
            iconCost->SetSprite(ResourceManager::GetMoneyIcon(MoneyType::Coin));
        SetText(costText, HIDDEN_TEXT);
        return;
    }
    SetText(nameText, Tr(_property->name));
    SetText(earnText, TrFormat("Earnings: {0}/s", MathEx::FormatDouble(_property->perEarn, 3)));
    if (iconCar != nullptr)
        iconCar->SetColor(kWhite);
    // Level 1 skips both purchase limits, so a player who has reached it can always buy it here;
    // OnClickBuy makes the same exception.
    if (k < 2) {
        enable(true);
        ShowCoinPrice();
    } else if (play->PurchaseLevel() < k) {
        enable(false);
        if (iconCost != nullptr)
            iconCost->SetSprite(ResourceManager::GetMoneyIcon(MoneyType::Coin));
        SetText(costText, HIDDEN_TEXT);
    } else if (play->FastLevel() < k) {
        // A level without a positive diamond cost is not for sale in this range. It shows its coin
        // price for information, with the button off, since OnClickBuy would ask for diamonds.
        if (_property->buyCost2 > 0) {
            enable(true);
            if (iconCost != nullptr)
                iconCost->SetSprite(ResourceManager::GetMoneyIcon(MoneyType::Diamond));
            SetText(costText, MathEx::FormatInt(static_cast<std::int32_t>(_property->GetCost(MoneyType::Diamond)), 3));
        } else {
            enable(false);
            ShowCoinPrice();
        }
    } else {
        enable(true);
        ShowCoinPrice();
    }
}

void ShopItem::OnClickBuy()
{
    PlayService* play = PlayService::Instance();
    if (_property == nullptr || play == nullptr)
        return;
    const int k = _property->level;
    // Tested again here because the limit may have moved since the row was last updated.
    if (k > 1 && play->PurchaseLevel() < k) {
        spdlog::debug("Shop: level {} is above the purchase level {}", k, play->PurchaseLevel());
        return;
    }
    // A negative place means the board is full; the player is told and nothing is bought.
    const int place = play->GetEmptyPlace();
    if (place < 0) {
        if (MessageManager* messages = MessageManager::Instance())
            messages->PopMessage(NO_PLACE_TEXT);
        return;
    }
    // For levels from 2 up that are on sale, this picks the same currency as the price
    // UpdateProperty shows.
    play->BuyCar(place, k, play->FastLevel() < k ? MoneyType::Diamond : MoneyType::Coin, false);
}

} // namespace Vornhal
