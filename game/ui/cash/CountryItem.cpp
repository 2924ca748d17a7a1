/*
 * Shows one country and reports it through OnSelected when its toggle goes on or is tapped while
 * already on. SetCountry fills the row; the flag loads then if the row is live, otherwise in
 * OnEnabled. The change and tap listeners share mChangedByTap, so that one tap reports once.
 */
#include "game/ui/cash/CountryItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace Vornhal {

void CountryItem::Register(engine::ComponentRegistry& registry)
{
    registry.Register<CountryItem>("CountryItem");
}

void CountryItem::OnCreated()
{
    textName = Require<engine::Label>("textName");
    mFlag.emplace(Require<engine::Image>("iconFlag"));
    mToggle = GetComponent<engine::Toggle>();
    if (mToggle == nullptr)
        return;
    // This listener has to run before the tap listener: a tap that switches the row on reports
    // here and sets the mark, and the tap listener then only clears it.
    mToggle->AddChangeListener([this](bool isOn) {
        mChangedByTap = true;
        OnToggle(isOn);
    });
    // A tap on the country already chosen chooses it again (and so closes the chooser).
    mToggle->AddTapListener([this] {
        if (!mChangedByTap && mToggle->IsOn())
            OnToggle(true);
        mChangedByTap = false;
    });
}

void CountryItem::OnEnabled()
{
    if (mFlag)
        mFlag->Load(*this);
}

void CountryItem::SetCountry(const RespCountry& country)
{
    _country = country;
    mHasCountry = true;
    if (textName != nullptr)
        textName->SetText(country.name);
    // Never another country's flag beside this name, even while the download runs.
    if (mFlag) {
        mFlag->SetUrl(country.img);
        if (IsLive())
            mFlag->Load(*this);
    }
}

void CountryItem::SetGroup(engine::ToggleGroup& group)
{
    if (mToggle != nullptr && mToggle->IsLive())
        group.Join(*mToggle);
}

void CountryItem::SetToggle(bool on)
{
    if (mToggle != nullptr)
        mToggle->SetIsOn(on);
    // Clears the mark that a change made from code may have left; otherwise the next tap on the
    // chosen row would be ignored.
    mChangedByTap = false;
}

bool CountryItem::IsOn() const
{
    return mToggle != nullptr && mToggle->IsOn();
}

void CountryItem::OnToggle(bool isOn)
{
    if (isOn && OnSelected && mHasCountry)
        OnSelected(_country);
}

} // namespace Vornhal
