/*
 * Runs a lucky wheel as a looping strip of prize tiles. BuildStrip lays out the tiles and measures
 * the positions that all movement relies on. For a spin, the Spin routine books the prize first
 * and sets the target; OnFrame then moves the strip there and steps currentState from Accelerate
 * through Waiting to Reward, which wakes Spin to pay. The strip rests in Reward until a HideReward
 * notice returns it to Idle. mSpinning blocks further spins and closing in the meantime.
 */
#include "game/ui/dialogs/LuckyDialog.h"

#include "engine/app/Application.h"
#include "engine/routine/Waits.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/data/ConfigService.h"
#include "game/data/GameConfig.h"
#include "game/data/LotteryProperty.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/persistence/StoreTransaction.h"
#include "game/services/AudioManager.h"
#include "game/services/ItemService.h"
#include "game/services/MainService.h"
#include "game/ui/dialogs/DialogSteps.h"
#include "game/ui/dialogs/LuckyItem.h"
#include "game/ui/dialogs/RewardedVideo.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cmath>

namespace Vornhal {

namespace {

const char* StateName(LotteryState state)
{
    switch (state) {
    case LotteryState::Idle: return "Idle";
    case LotteryState::Accelerate: return "Accelerate";
    case LotteryState::Waiting: return "Waiting";
    case LotteryState::Reward: return "Reward";
    }
    return "Idle";
}

// Points into the config's own list, without a copy; null when there is no ConfigService.
const std::vector<LotteryProperty>* Rows()
{
    const ConfigService* config = ConfigService::Instance();
    return config != nullptr ? &config->lotteryData.LotteryProperties() : nullptr;
}

} // namespace

void LuckyDialog::Register(engine::ComponentRegistry& registry)
{
    Dialog::Register<LuckyDialog>(registry, "LuckyDialog")
        .Bind("lotteryItem", &LuckyDialog::lotteryItem)
        .Bind("spaceWidth", &LuckyDialog::spaceWidth);
}

void LuckyDialog::OnDialogCreated()
{
    buttonFree = Require<engine::Button>("Frame/buttonFree");
    iconVideo = RequireChild("Frame/buttonFree/iconVideo");
    textFree = RequireChild("Frame/buttonFree/textFree");
    costDiamond = Require<engine::Label>("Frame/buttonDiamond/costDiamond");
    textRest = Require<engine::Label>("Frame/Rest/textRest");
    lotteryList = RequireChild("Frame/lotteryList");
    content = RequireChild("Frame/lotteryList/Content");
    touchMask = RequireChild("touchMask");
    if (touchMask != nullptr)
        touchMask->SetActive(false);
    if (buttonFree != nullptr)
        buttonFree->AddClickListener([this] { OnClickFree(); });
    if (auto* button = Require<engine::Button>("Frame/buttonDiamond"))
        button->AddClickListener([this] { OnClickDiamond(); });
    if (NotificationCenter* notices = NotificationCenter::Instance())
        notices->On(NoticeEvent::HideReward, {this, &LuckyDialog::OnHideReward});
}

// Takes back the subscription made in OnDialogCreated, with the same event and object-method pair,
// so no notice reaches a destroyed dialog.
void LuckyDialog::OnDestroyed()
{
    if (NotificationCenter* notices = NotificationCenter::Instance())
        notices->Off(NoticeEvent::HideReward, {this, &LuckyDialog::OnHideReward});
}

void LuckyDialog::OnInit(const DialogArgs&)
{
    BuildStrip();
}

// content must not be null; BuildStrip checks that before calling.
LuckyItem* LuckyDialog::AddTile(const LotteryProperty& row)
{
    engine::GameObject* tile = DialogSteps::MakeRow(App(), lotteryItem, *content, [](engine::GameObject& made) {
        return made.GetComponent<LuckyItem>() != nullptr;
    });
    if (tile == nullptr)
        return nullptr;
    auto* item = tile->GetComponent<LuckyItem>();
    item->SetProperty(&row);
    return item;
}

// Appends to luckyItems without clearing it, so a second call would add a second strip behind the
// first.
void LuckyDialog::BuildStrip()
{
    const auto* rows = Rows();
    if (rows == nullptr || rows->empty() || content == nullptr || lotteryList == nullptr)
        return;
    const std::size_t n = rows->size();
    // N-2, N-1 in front, then every row, then 0 and 1 again; with fewer than two rows the copies
    // repeat what there is.
    std::vector<const LotteryProperty*> strip;
    // With 8 rows this picks (16-2)%8 = 6 and then 7. Doubling n keeps the unsigned subtraction
    // from wrapping below zero when there is a single row.
    for (std::size_t k = 2; k > 0; --k)
        strip.push_back(&(*rows)[(n * 2 - k) % n]);
    for (const auto& row : *rows)
        strip.push_back(&row);
    for (std::size_t k = 0; k < 2; ++k)
        strip.push_back(&(*rows)[k % n]);
    for (const LotteryProperty* row : strip) {
        LuckyItem* item = AddTile(*row);
        if (item == nullptr)
            return;
        luckyItems.push_back(item);
    }
    // The first tile's width stands for all of them; the layout and the stopping positions assume
    // equal tiles.
    itemWidth = luckyItems.front()->Transform().RectSize().x;
    listWidth = lotteryList->Transform().RectSize().x;
    const float step = itemWidth + spaceWidth;
    for (std::size_t j = 0; j < luckyItems.size(); ++j) {
        engine::GameObject& tile = luckyItems[j]->Object();
        tile.SetName("LuckyItem" + std::to_string(j));
        auto& rect = tile.Transform();
        // Anchor and pivot sit at the left edge, so a tile's x is its left side. With tiles 100
        // wide and a spacing of 10, tile 3 starts at 330.
        rect.SetAnchors({0, 0.5f}, {0, 0.5f});
        rect.SetPivot({0, 0.5f});
        rect.SetAnchoredPosition({static_cast<float>(j) * step, 0});
    }
    // One period of the strip: N tiles with the spacing after each, so that a wrap lands on
    // the same picture.
    normalWidth = static_cast<float>(n) * step;
    auto& row = content->Transform();
    row.SetAnchors({0, 0.5f}, {0, 0.5f});
    row.SetPivot({0, 0.5f});
    row.SetSize({static_cast<float>(luckyItems.size()) * step - spaceWidth, row.RectSize().y});
    // The origin is the position with slot 0 centred in the list. Wrapping is measured from it, so
    // it must be set before the strip moves.
    originPoint = {GetTargetPointer(0), row.AnchoredPosition().y};
    SetStripX(originPoint.x);
}

// Gives the strip position that centres a slot. Two copies stand in front, so slot i is tile i+2
// and its centre lies at i+2.5 widths plus i+2 spacings. With a list 500 wide, tiles of 100 and
// spacing 10, slot 0 gives 250-270 = -20 and slot 3 gives -350.
float LuckyDialog::GetTargetPointer(int index) const
{
    const float i = static_cast<float>(index);
    return listWidth / 2 - ((i + 2.5f) * itemWidth + (i + 2) * spaceWidth);
}

float LuckyDialog::StripX() const
{
    return content != nullptr ? content->Transform().AnchoredPosition().x : 0;
}

void LuckyDialog::SetStripX(float x)
{
    if (content != nullptr)
        content->Transform().SetAnchoredPosition({x, originPoint.y});
}

void LuckyDialog::OnPop(const DialogArgs&)
{
    UpdateState();
    if (costDiamond != nullptr)
        costDiamond->SetText(std::to_string(GameConfig::Instance().LuckyCostDiamond));
    for (LuckyItem* item : luckyItems)
        item->UpdateReward();
}

// Shows the spins left and what the next one costs. With 2 free spins of 5 in total, 3 used shows
// "2/5" and the video icon. Without a MainService, none count as used.
void LuckyDialog::UpdateState()
{
    const MainService* main = MainService::Instance();
    const GameConfig& config = GameConfig::Instance();
    const int used = main != nullptr ? main->LuckyTimes() : 0;
    const int free = config.FreeLuckyTimes;
    const int total = config.TotalLuckyTimes;
    if (textRest != nullptr)
        textRest->SetText(fmt::format("{0}/{1}", total - used, total));
    // Once the spins are used up only the free button is locked; the diamond button is not touched
    // here.
    if (used >= total) {
        if (buttonFree != nullptr)
            buttonFree->SetInteractable(false);
        return;
    }
    if (buttonFree != nullptr)
        buttonFree->SetInteractable(true);
    if (iconVideo != nullptr)
        iconVideo->SetActive(used >= free);
    if (textFree != nullptr)
        textFree->SetActive(used < free);
}

void LuckyDialog::OnClickFree()
{
    const MainService* main = MainService::Instance();
    if (main == nullptr || mSpinning)
        return;
    const GameConfig& config = GameConfig::Instance();
    const int used = main->LuckyTimes();
    if (used < config.FreeLuckyTimes) {
        StartSpin(LotteryType::Free);
    } else if (used < config.TotalLuckyTimes) {
        // StartSpin tests CanSpin again when the video's callback runs, since the dialog may have
        // changed by then.
        RewardedVideo::Show(*this, [this] { StartSpin(LotteryType::Video); });
    }
}

void LuckyDialog::OnClickDiamond()
{
    ItemService* wallet = ItemService::Instance();
    // Checked before paying: diamonds paid for a spin that cannot start would be lost.
    if (wallet == nullptr || !CanSpin() || MainService::Instance() == nullptr)
        return;
    // The price, the booked spin and its owed prize are stored as one.
    StoreTransaction action;
    // Spin calls StartLottery before its first co_await. Moving the booking behind that wait would
    // put it after the Commit below.
    if (wallet->CostMoney(MoneyType::Diamond, GameConfig::Instance().LuckyCostDiamond, COST_SOURCE, true))
        StartSpin(LotteryType::Pay);
    action.Commit();
}

// Without tiles OnFrame returns early and would never reach Reward, leaving Spin waiting for good.
bool LuckyDialog::CanSpin() const { return !mSpinning && !luckyItems.empty() && Object().ActiveInHierarchy(); }

void LuckyDialog::StartSpin(LotteryType type)
{
    if (!CanSpin())
        return;
    StartRoutine(Spin(type));
}

engine::Routine LuckyDialog::Spin(LotteryType type)
{
    MainService* main = MainService::Instance();
    if (main == nullptr)
        co_return;
    mSpinning = true;
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlaySFX(AudioId::Lucky);
    if (touchMask != nullptr)
        touchMask->SetActive(true);
    // The prize is settled here, before the wheel moves; the animation only leads to it. Without a
    // prize, the flag and the mask are put back at once.
    currentProperty = main->StartLottery(type);
    if (currentProperty == nullptr) {
        mSpinning = false;
        if (touchMask != nullptr)
            touchMask->SetActive(false);
        co_return;
    }
    int slot = currentProperty->GetIndex();
    const auto* rows = Rows();
    const int n = rows != nullptr ? static_cast<int>(rows->size()) : 0;
    // The fallback takes the row number by pointer subtraction, which holds only because the prize
    // is an element of the same list that Rows returns.
    if (slot < 0 || slot >= n) {
        // An id outside the wheel's slots: stop on the prize's own tile.
        slot = static_cast<int>(currentProperty - rows->data());
        spdlog::warn("LuckyDialog: prize {} names no slot of the wheel; it stops at its row {}", currentProperty->id, slot);
    }
    spdlog::info("Lucky wheel prize: slot {} amount {}", slot, currentProperty->GetReward(main->LuckyScale()));
    // From here OnFrame drives the strip. The count and the target must be set for each spin, as
    // they decide when it may stop.
    accelerateCount = ACCELERATE_TIME;
    targetPointer = GetTargetPointer(slot);
    currentState = LotteryState::Accelerate;
    scrollSpeed = Vmax;
    co_await engine::WaitUntil([this] { return currentState == LotteryState::Reward; });
    // The prize was stored as owed with the booking; a kill before this pays it at the next start.
    main->PayLottery();
    UpdateState();
    if (touchMask != nullptr)
        touchMask->SetActive(false);
    mSpinning = false;
}

// Only computes scrollTemp, so the caller can still replace it with the target before it is shown.
// With origin -20 and a period of 880, a position of -905 becomes -25, which shows the same tiles.
void LuckyDialog::MoveAndWrap(float dt)
{
    scrollTemp = StripX() - dt * scrollSpeed;
    if (scrollTemp < originPoint.x - normalWidth)
        scrollTemp += normalWidth;
}

void LuckyDialog::OnFrame(float dt)
{
    if (luckyItems.empty())
        return;
    switch (currentState) {
    case LotteryState::Idle:
        MoveAndWrap(dt);
        SetStripX(scrollTemp);
        break;
    case LotteryState::Accelerate:
        accelerateCount -= dt;
        MoveAndWrap(dt);
        // The strip runs at least ACCELERATE_TIME and then on until the target is near. The window
        // is two frame steps wide, so one step can't jump over the target: at speed 3000 and dt
        // 0.02 a step is 60 and the window 120.
        if (accelerateCount <= 0 && std::abs(targetPointer - scrollTemp) < 2 * dt * scrollSpeed) {
            scrollTemp = targetPointer;
            currentState = LotteryState::Waiting;
            waitingCount = WAITING_TIME;
        }
        SetStripX(scrollTemp);
        break;
    // The strip stands still on the prize for WAITING_TIME; then Reward lets Spin continue.
    case LotteryState::Waiting:
        waitingCount -= dt;
        if (waitingCount <= 0)
            currentState = LotteryState::Reward;
        break;
    case LotteryState::Reward:
        break;
    }
}

void LuckyDialog::OnHideReward(const NoticeArgs&)
{
    // Only the wheel's own prize dialog ends the pause; another reward closing mid-spin does not.
    if (currentState != LotteryState::Reward)
        return;
    // The strip drifts on from the prize at speed V0.
    currentState = LotteryState::Idle;
    scrollSpeed = V0;
}

// Refuses to close during a spin, so the wheel stays up until Spin has paid the prize.
void LuckyDialog::Hide()
{
    if (mSpinning)
        return;
    Dialog::Hide();
}

// The prize id stays after a spin has ended, until the next booking replaces it; it is null when
// there is no prize.
nlohmann::json LuckyDialog::State() const
{
    return {{"state", StateName(currentState)},
            {"speed", scrollSpeed},
            {"x", StripX()},
            {"origin", originPoint.x},
            {"target", targetPointer},
            {"prize", currentProperty != nullptr ? nlohmann::json(currentProperty->id) : nlohmann::json()}};
}

} // namespace Vornhal
