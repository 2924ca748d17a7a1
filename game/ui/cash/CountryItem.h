#pragma once

#include "engine/scene/Component.h"
#include "game/backend/PelmoraRecords.h"
#include "game/ui/cash/RowPicture.h"

#include <functional>
#include <optional>

namespace engine {
class ComponentRegistry;
class Image;
class Label;
class Toggle;
class ToggleGroup;
} // namespace engine

namespace Vornhal {

// One payout country: its name and its flag, downloaded once the row is active. A row of the
// country chooser carries a Toggle on its object (switching it on chooses the country); the
// chosen-country view at the top of the cash tab has none.
// Type "CountryItem"; children "textName" (Label), "iconFlag" (Image).
class CountryItem : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    std::function<void(const RespCountry&)> OnSelected;
    // The flag still has to be loaded for the current country.
    bool iconDirty() const { return mFlag && mFlag->Dirty(); }

    const RespCountry& Country() const { return _country; }
    bool HasCountry() const { return mHasCountry; }
    void SetCountry(const RespCountry& country);

    // Rows without a toggle ignore both.
    void SetGroup(engine::ToggleGroup& group);
    void SetToggle(bool on);
    bool IsOn() const;
    void OnToggle(bool isOn);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    engine::Label* textName = nullptr;
    std::optional<RowPicture> mFlag; // on the image "iconFlag"
    engine::Toggle* mToggle = nullptr;
    RespCountry _country;
    bool mHasCountry = false;
    bool mChangedByTap = false;
};

} // namespace Vornhal
