/*
 * Draws one board occupant and keeps the picture in step with the board's record. UpdateData ties
 * the view to a place by storing its index; until then the index is -1 and there is no record.
 * Later steps fetch the record afresh through CarData instead of keeping a pointer, and check it
 * for null. A car's earning clock lives in the record and is advanced by OnFrame, while clicks are
 * handed to PlayService.
 */
#include "game/board/CarItem.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/PlayController.h"
#include "game/board/PlayService.h"
#include "game/data/AwardsData.h"
#include "game/data/CarData.h"
#include "game/data/ConfigService.h"
#include "game/data/GameConfig.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/MathEx.h"

namespace Vornhal {

namespace {

constexpr engine::Color kTrackTint{128, 128, 128, 128};
// ShowSprite and EarnText return references, so their empty answer must outlive the call.
const std::string kNone;

void SetAlphaOf(engine::Component* c, float alpha)
{
    if (c != nullptr)
        c->SetAlpha(alpha);
}

} // namespace

void CarItem::Register(engine::ComponentRegistry& registry) { registry.Register<CarItem>("CarItem"); }

void CarItem::OnCreated()
{
    Show = Require<engine::Image>("Show");
    mCenter = RequireChild("Center");
    earnValue = Require<engine::Label>("earnValue");
    // A car has a level badge, a pop-up animation and the cancel button; a box has its button.
    if (auto* node = FindChild("levelBg"))
        levelBg = node->GetComponent<engine::Image>();
    if (auto* node = FindChild("levelBg/levelText"))
        levelText = node->GetComponent<engine::Label>();
    if (auto* node = FindChild("earnValue"))
        animator = node->GetComponent<engine::Animator>();
    cancelButton = FindChild("cancelButton");
    mBoxButton = GetComponent<engine::Button>();
}

void CarItem::OnStart()
{
    if (cancelButton != nullptr)
        if (auto* button = cancelButton->GetComponent<engine::Button>())
            button->AddClickListener([this] { OnClickCancel(); });
    if (mBoxButton != nullptr)
        mBoxButton->AddClickListener([this] { OnClickBox(); });
}

GameData::CarData* CarItem::CarData() const
{
    // Disposal is tested before Instance is called, so a view that outlives the service gets null
    // here.
    PlayService* board = PlayService::IsDisposed() ? nullptr : PlayService::Instance();
    return board != nullptr && mIndex >= 0 ? board->GetCarData(mIndex) : nullptr;
}

void CarItem::UpdateData(const GameData::CarData& data)
{
    // Index and kind are set first, because UpdateState below looks the record up by this index
    // and returns early for boxes.
    mIndex = data.index;
    mIsBox = data.GetPlaceType() == PlaceType::Box;
    // Named after its place, so that scripts reach a given car's buttons ("**/Car3/cancelButton").
    Object().SetName((mIsBox ? "Box" : "Car") + std::to_string(mIndex));
    auto* config = ConfigService::Instance();
    if (!mIsBox) {
        if (Show != nullptr)
            Show->SetSprite(ResourceManager::GetCarSprite(data.id));
        if (levelText != nullptr)
            levelText->SetText(std::to_string(data.id));
    } else if (config != nullptr) {
        const AwardsProperty* award = data.GetAward(config->awardsData);
        if (award != nullptr) {
            if (Show != nullptr)
                Show->SetSprite(ResourceManager::GetMoneyIcon(static_cast<MoneyType>(award->awardsType)));
            if (earnValue != nullptr)
                earnValue->SetText(MathEx::FormatDouble(PlayService::BoxAward(*award)));
        }
    }
    if (PlayController* board = PlayController::Instance())
        Object().Transform().SetWorldPosition(board->GetPlace(data.index));
    UpdateState();
}

void CarItem::UpdateState()
{
    if (mIsBox)
        return;
    // A missing record counts as off the track, which gives the plain picture and hides the cancel
    // button.
    const GameData::CarData* data = CarData();
    const bool onTrack = data != nullptr && data->effective;
    if (Show != nullptr) {
        Show->SetTint(onTrack ? kTrackTint : engine::Color{255, 255, 255, 255});
        // Reapplies the selection's alpha after the tint, which carries an alpha of its own. On
        // the track the tint's alpha of 128 is left in place.
        if (!onTrack)
            Show->SetAlpha(_selected ? alphaSelected : alphaUnSelected);
    }
    if (cancelButton != nullptr)
        cancelButton->SetActive(onTrack);
}

void CarItem::SetSelected(bool selected)
{
    // Remembered so that a later UpdateState can restore the same alpha on the picture; the badge
    // and its text are changed only here.
    _selected = selected;
    const float alpha = selected ? alphaSelected : alphaUnSelected;
    SetAlphaOf(Show, alpha);
    SetAlphaOf(levelBg, alpha);
    SetAlphaOf(levelText, alpha);
}

const std::string& CarItem::ShowSprite() const { return Show != nullptr ? Show->SpriteKey() : kNone; }

const std::string& CarItem::EarnText() const { return earnValue != nullptr ? earnValue->Text() : kNone; }

void CarItem::OnFrame(float dt)
{
    if (mIsBox)
        return;
    GameData::CarData* data = CarData();
    // A car on the track keeps its count unchanged and resumes from it once taken off.
    if (data == nullptr || data->effective)
        return;
    const float interval = GameConfig::Instance().EarnInterval;
    float count = data->Count() + dt;
    if (interval > 0 && count >= interval) {
        EarnMoney();
        // Subtracting the interval instead of resetting to zero keeps the remainder: with an
        // interval of 5, a count of 4.9 and a frame of 0.2 leave 0.1. At most one pop-up starts
        // per frame, so a surplus after a long frame is worked off in the following ones.
        count -= interval;
    }
    data->SetCount(count);
}

void CarItem::EarnMoney()
{
    const GameData::CarData* data = CarData();
    auto* config = ConfigService::Instance();
    if (data == nullptr || config == nullptr || earnValue == nullptr)
        return;
    // The record found above came from PlayService, so the service exists here and needs no check
    // of its own.
    const bool speedup = PlayService::Instance()->IsAccelerationRunning();
    // With a PerEarn of 3 and an interval of 5 the label shows 15, or 30 while acceleration runs.
    const double earn = data->PerEarn(config->levelData) * GameConfig::Instance().EarnInterval * (speedup ? 2 : 1);
    earnValue->SetText("+" + MathEx::FormatDouble(earn, 3));
    if (animator != nullptr)
        animator->Play("Earn");
}

void CarItem::OnClickCancel()
{
    if (const GameData::CarData* data = CarData())
        PlayService::Instance()->CancelEffectiveCar(*data);
}

void CarItem::OnClickBox()
{
    // A view not yet given a record is neither a box nor has an index, so its click does nothing.
    if (mIsBox && mIndex >= 0)
        PlayService::Instance()->OpenRandomBox(mIndex);
}

} // namespace Vornhal
