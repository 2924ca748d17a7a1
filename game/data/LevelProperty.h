#pragma once

#include "game/data/Types.h"

#include <functional>
#include <string>

namespace Vornhal {

class FieldReader;

// One row of the car level table.
struct LevelProperty {
    // The purchase price scale of a level (the board's PlayService.GetPriceScale).
    using PriceScaleProvider = std::function<float(int level)>;
    // The sprite key of a level's car picture (the resource service's GetCarSprite).
    using IconProvider = std::function<std::string(int level)>;

    int level = 0;
    std::string name;          // language key of the car's name
    double buyCost1 = 0;       // coins, before the purchase scaling
    double buyCost2 = 0;       // diamonds, before the purchase scaling; <= 0: not sold for diamonds
    int unlockLevel = 0;       // not read by the game
    double perEarn = 0;        // coins per second on the board
    double upgradeReward = 0;  // diamonds when a merge first makes this level
    double recyclePrice = 0;   // coins
    float effectiveRate = 0;   // factor on perEarn while on the track
    float duration = 0;        // seconds of one lap

    double GetBaseEarn() const { return perEarn; }
    double GetEffectiveEarn() const { return perEarn * effectiveRate; }
    // Coin: buyCost1 × scale; Diamond: buyCost2 × scale; any other type 0.
    double GetCost(MoneyType costType) const;

    // The sprite key of this level's car picture; "" (a plain panel) until the resource service
    // installs its lookup.
    std::string GetIcon() const;

    // Installed by the board service; until then every scale is 1.
    static void SetPriceScaleProvider(PriceScaleProvider provider);
    // Installed by the resource service.
    static void SetIconProvider(IconProvider provider);

    void Read(FieldReader& reader);
};

} // namespace Vornhal
