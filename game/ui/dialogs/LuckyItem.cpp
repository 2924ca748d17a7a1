/*
 * Fills one prize tile from a lottery row: the row's money type picks the background and icon, and
 * its reward, scaled by the main service's lucky scale, becomes the text. OnCreated finds the
 * views, so a row set before it has run shows nothing. The row is kept as a bare pointer that
 * UpdateReward reads again, so it must outlive its use by the tile.
 */
#include "game/ui/dialogs/LuckyItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/data/LotteryProperty.h"
#include "game/data/Types.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/MathEx.h"
#include "game/services/MainService.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

void LuckyItem::Register(engine::ComponentRegistry& registry)
{
    registry.Register<LuckyItem>("LuckyItem").Bind("bgList", &LuckyItem::bgList);
}

void LuckyItem::OnCreated()
{
    bg = Require<engine::Image>("bg");
    icon = Require<engine::Image>("icon");
    amount = Require<engine::Label>("amount");
}

std::string LuckyItem::AmountText(std::int64_t reward)
{
    return reward < SHORT_FORMAT_FROM ? std::to_string(reward) : MathEx::FormatLong(reward, 3);
}

void LuckyItem::SetProperty(const LotteryProperty* property)
{
    _Property = property;
    if (_Property == nullptr)
        return;
    const int type = _Property->awardsType;
    if (bg != nullptr) {
        // Money types count from 1 and the list from 0, so type 3 takes bgList[2]; a type of 0 or
        // one past the list is logged and leaves the background as it was.
        if (type >= 1 && static_cast<std::size_t>(type) <= bgList.size())
            bg->SetSprite(bgList[static_cast<std::size_t>(type - 1)]);
        else
            spdlog::error("LuckyItem: no background for money type {} (prize {})", type, _Property->id);
    }
    if (icon != nullptr)
        icon->SetSprite(ResourceManager::GetMutipleMoneyIcon(static_cast<MoneyType>(type)));
    UpdateReward();
}

void LuckyItem::UpdateReward()
{
    if (_Property == nullptr || amount == nullptr)
        return;
    const MainService* main = MainService::Instance();
    amount->SetText(AmountText(_Property->GetReward(main != nullptr ? main->LuckyScale() : 1)));
}

} // namespace Vornhal
