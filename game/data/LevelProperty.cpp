/*
 * Reads one car level row and computes its price and icon through two replaceable callbacks. The
 * callbacks are shared by all rows, so setting one affects every table at once.
 */
#include "game/data/LevelProperty.h"

#include "game/data/FieldReader.h"

namespace Vornhal {

namespace {

LevelProperty::PriceScaleProvider& Provider()
{
    static LevelProperty::PriceScaleProvider provider;
    return provider;
}

LevelProperty::IconProvider& Icons()
{
    static LevelProperty::IconProvider provider;
    return provider;
}

} // namespace

void LevelProperty::SetPriceScaleProvider(PriceScaleProvider provider) { Provider() = std::move(provider); }

void LevelProperty::SetIconProvider(IconProvider provider) { Icons() = std::move(provider); }

// Without a provider the icon name is empty.
std::string LevelProperty::GetIcon() const { return Icons() ? Icons()(level) : std::string(); }

// Gives the base price for the currency times the level's scale: 200 at a scale of 1.5 costs 300.
// Without a provider the scale is 1, and other currencies cost 0.
double LevelProperty::GetCost(MoneyType costType) const
{
    double base = 0;
    if (costType == MoneyType::Coin)
        base = buyCost1;
    else if (costType == MoneyType::Diamond)
        base = buyCost2;
    else
        return 0;
    float scale = Provider() ? Provider()(level) : 1.0f;
    return base * scale;
}

// Each missing member is reported, but the row is kept with that field's initial value.
void LevelProperty::Read(FieldReader& r)
{
    r.Need("level", level);
    r.Need("name", name);
    r.Need("buyCost1", buyCost1);
    r.Need("buyCost2", buyCost2);
    r.Need("unlockLevel", unlockLevel);
    r.Need("perEarn", perEarn);
    r.Need("upgradeReward", upgradeReward);
    r.Need("recyclePrice", recyclePrice);
    r.Need("effectiveRate", effectiveRate);
    r.Need("duration", duration);
}

} // namespace Vornhal
