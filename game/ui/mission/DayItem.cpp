/*
 * Draws one tile of the sign-in strip from two sources: the check-in table gives the reward, and
 * the mission service gives the signed and lit looks. SetIndex fixes the day, fills in the reward
 * and then calls UpdateState, which can be called again whenever the sign-in state changes. The
 * tile keeps no signed flag of its own, so it shows an old look until UpdateState runs.
 */
#include "game/ui/mission/DayItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/data/CheckinData.h"
#include "game/data/ConfigService.h"
#include "game/data/Texts.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/MathEx.h"
#include "game/services/MissionService.h"

namespace Vornhal {

namespace {

constexpr engine::Color kOpenColor{255, 255, 255, 255};
constexpr engine::Color kSignedColor{0x9A, 0x9A, 0x9A, 255};

} // namespace

void DayItem::Register(engine::ComponentRegistry& registry)
{
    registry.Register<DayItem>("DayItem");
}

void DayItem::OnCreated()
{
    icon = Require<engine::Image>("icon");
    tick = RequireChild("tick");
    lightEffect = RequireChild("lightEffect");
    textDay = Require<engine::Label>("textDay");
    textAmount = Require<engine::Label>("textAmount");
}

void DayItem::SetIndex(int index)
{
    // Stored before the table lookup, so the day number and the looks still follow the new index
    // when the row is missing; the icon and amount then stay as they were.
    _index = index;
    const ConfigService* config = ConfigService::Instance();
    const CheckinProperty* day = config != nullptr ? config->checkinData.GetCheckinProperty(index) : nullptr;
    if (day != nullptr) {
        if (icon != nullptr)
            icon->SetSprite(ResourceManager::GetMoneyIcon(static_cast<MoneyType>(day->awardsType)));
        if (textAmount != nullptr)
            textAmount->SetText("+" + MathEx::FormatInt(day->awardsValue, 3));
    }
    UpdateState();
}

bool DayItem::LooksSigned() const
{
    const MissionService* missions = MissionService::Instance();
    if (missions == nullptr)
        return false;
    // With SignIndex 3, tiles 0 to 2 read as signed and 3 to 6 as open. With 0, no index is below
    // it, so mSignedToday alone separates a just finished cycle from one not yet begun.
    const int next = missions->SignIndex();
    // Right after the seventh day of a cycle every tile reads as signed until the next day.
    return _index < next || (next == 0 && missions->mSignedToday);
}

bool DayItem::IsLit() const
{
    const MissionService* missions = MissionService::Instance();
    // With SignIndex 3 and no sign-in today, only tile 3 is lit; once today is signed, none is.
    return missions != nullptr && !LooksSigned() && !missions->mSignedToday && _index == missions->SignIndex();
}

void DayItem::UpdateState()
{
    // The index counts from 0 and the caption from 1, so tile 0 shows day 1.
    if (textDay != nullptr)
        textDay->SetText(TrFormat("Day{0}", _index + 1));
    const bool signedLook = LooksSigned();
    if (icon != nullptr)
        icon->SetColor(signedLook ? kSignedColor : kOpenColor);
    if (tick != nullptr)
        tick->SetActive(signedLook);
    if (lightEffect != nullptr)
        lightEffect->SetActive(IsLit());
}

} // namespace Vornhal
