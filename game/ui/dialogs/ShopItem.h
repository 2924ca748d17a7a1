#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Button;
class ComponentRegistry;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

struct LevelProperty;

// One row of the shop: a car level with its picture, name, earnings and price, and the buy
// button. Levels above the player's show "????"; levels above the purchase limit cannot be
// bought; levels between the coin and the purchase limit are sold for diamonds. Type "ShopItem".
class ShopItem : public engine::Component {
public:
    static constexpr const char* HIDDEN_TEXT = "????";
    static constexpr const char* NO_PLACE_TEXT = "There is no empty place!";

    static void Register(engine::ComponentRegistry& registry);

    const LevelProperty* Property() const { return _property; }
    // Shows the level's car and number, then its state.
    void SetProperty(const LevelProperty* property);
    // Name, earnings, price and button from the player's level and the purchase limits.
    void UpdateProperty();
    void OnClickBuy();

protected:
    void OnCreated() override;

private:
    void ShowCoinPrice();

    engine::Image* iconCar = nullptr;
    engine::Image* iconCost = nullptr;
    engine::Label* levelText = nullptr;
    engine::Label* nameText = nullptr;
    engine::Label* earnText = nullptr;
    engine::Label* costText = nullptr;
    engine::Button* buttonBuy = nullptr;
    const LevelProperty* _property = nullptr;
};

} // namespace Vornhal
