/*
 * Offers to raise the car at one board place by a level for a watched video. OnPop takes the place
 * from its argument and shows the car's present level beside the next one. OnClickJump remembers
 * the place, and when the video has paid out it closes the dialog, looks the car up again and
 * leaves the jump to the play service.
 */
#include "game/ui/dialogs/UpgradeDialog.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/PlayService.h"
#include "game/data/ConfigService.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelProperty.h"
#include "game/data/Texts.h"
#include "game/display/ResourceManager.h"
#include "game/ui/dialogs/RewardedVideo.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cstdint>

namespace Vornhal {

namespace {

// A null row clears both views, so nothing from an earlier pop stays on screen.
void ShowLevel(engine::Image* icon, engine::Label* label, const LevelProperty* row)
{
    if (icon != nullptr)
        icon->SetSprite(row != nullptr ? ResourceManager::GetCarSprite(row->level) : std::string());
    if (label != nullptr)
        label->SetText(row != nullptr ? TrFormat("Lv.{0} {1}", row->level, Tr(row->name)) : std::string());
}

} // namespace

void UpgradeDialog::Register(engine::ComponentRegistry& registry)
{
    Dialog::Register<UpgradeDialog>(registry, "UpgradeDialog");
}

void UpgradeDialog::OnDialogCreated()
{
    iconLast = Require<engine::Image>("Frame/Last/iconLast");
    levelLast = Require<engine::Label>("Frame/Last/levelLast");
    iconNow = Require<engine::Image>("Frame/Now/iconNow");
    levelNow = Require<engine::Label>("Frame/Now/levelNow");
    if (auto* button = Require<engine::Button>("Frame/buttonJump"))
        button->AddClickListener([this] { OnClickJump(); });
}

void UpgradeDialog::OnPop(const DialogArgs& args)
{
    const auto* at = DialogArg<std::int32_t>(args, 0);
    // Without an argument the place is NO_PLACE.
    place = at != nullptr ? *at : PlayService::NO_PLACE;
    const PlayService* play = PlayService::Instance();
    const ConfigService* config = ConfigService::Instance();
    const GameData::CarData* car = play != nullptr ? play->GetCarData(place) : nullptr;
    const LevelProperty* last = car != nullptr && config != nullptr ? config->levelData.GetLevelProperty(car->id) : nullptr;
    // A non-null last implies that config was found, so config needs no test of its own here. For
    // a car of level 7 this looks up level 8; if there is no such row, the right side is cleared.
    const LevelProperty* now = last != nullptr ? config->levelData.GetLevelProperty(last->level + 1) : nullptr;
    ShowLevel(iconLast, levelLast, last);
    ShowLevel(iconNow, levelNow, now);
}

void UpgradeDialog::OnClickJump()
{
    // Copied at the click, so a later pop that changes the member cannot send the jump to another
    // place.
    const int at = place;
    RewardedVideo::Show(*this, [this, at] {
        // Hidden first, so the dialog closes even when the jump turns out to be impossible.
        Hide();
        PlayService* play = PlayService::Instance();
        if (play == nullptr)
            return;
        // The car may have left the place while the video played (or reached the top level).
        const GameData::CarData* car = play->GetCarData(at);
        // The limit itself is excluded: with a MaxLevel of 30, a car with id 29 may still jump and
        // one with id 30 may not.
        if (car == nullptr || car->placeType != static_cast<int>(PlaceType::Car) ||
            static_cast<float>(car->id) >= GameConfig::Instance().MaxLevel) {
            spdlog::warn("Level jump: place {} holds no car that can go up a level", at);
            return;
        }
        play->JumpLevel(at);
    });
}

} // namespace Vornhal
