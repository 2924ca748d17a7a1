/*
 * Offers the same speed-up at two prices, each with its own duration from GameConfig. The labels
 * are filled in OnInit and the buttons wired in OnDialogCreated. The diamond path pays and starts
 * the acceleration within one call, while the video path starts it from a callback. Both hide the
 * dialog before PlayService runs the acceleration.
 */
#include "game/ui/dialogs/AccelarateDialog.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/board/PlayService.h"
#include "game/data/GameConfig.h"
#include "game/data/Texts.h"
#include "game/persistence/StoreTransaction.h"
#include "game/services/ItemService.h"
#include "game/ui/dialogs/RewardedVideo.h"

#include <fmt/format.h>

namespace Vornhal {

void AccelarateDialog::Register(engine::ComponentRegistry& registry)
{
    Dialog::Register<AccelarateDialog>(registry, "AccelarateDialog");
}

void AccelarateDialog::OnDialogCreated()
{
    freeSpeedupTime = Require<engine::Label>("Frame/Video/freeSpeedupTime");
    diamondSpeedupTime = Require<engine::Label>("Frame/Diamond/diamondSpeedupTime");
    costDiamond = Require<engine::Label>("Frame/Diamond/buttonDiamond/costDiamond");
    if (auto* button = Require<engine::Button>("Frame/Video/buttonVideo"))
        button->AddClickListener([this] { OnClickVideo(); });
    if (auto* button = Require<engine::Button>("Frame/Diamond/buttonDiamond"))
        button->AddClickListener([this] { OnClickDiamond(); });
}

void AccelarateDialog::OnInit(const DialogArgs&)
{
    const GameConfig& config = GameConfig::Instance();
    if (freeSpeedupTime != nullptr)
        freeSpeedupTime->SetText(TrFormat("{0} seconds", config.SpeedUpDurationVideo));
    if (diamondSpeedupTime != nullptr)
        diamondSpeedupTime->SetText(TrFormat("{0} seconds", config.SpeedUpDurationUseDiamond));
    if (costDiamond != nullptr)
        costDiamond->SetText(fmt::format("{0}", config.SpeedUpCostDiamond));
}

void AccelarateDialog::OnClickDiamond()
{
    const GameConfig& config = GameConfig::Instance();
    ItemService* wallet = ItemService::Instance();
    PlayService* play = PlayService::Instance();
    // Both services are checked before paying, so no diamonds are spent when there is no
    // PlayService to run the speed-up.
    if (wallet == nullptr || play == nullptr)
        return;
    // The price and the speed-up it buys are stored as one.
    StoreTransaction action;
    // A refused payment returns without Commit and leaves the dialog open, with no acceleration
    // started.
    if (!wallet->CostMoney(MoneyType::Diamond, config.SpeedUpCostDiamond, COST_SOURCE, true))
        return;
    Hide();
    play->RunAcceleration(config.SpeedUpDurationUseDiamond);
    // Commit has to follow RunAcceleration; placed earlier, it would close the transaction with
    // the price paid and the speed-up not yet in it.
    action.Commit();
}

void AccelarateDialog::OnClickVideo()
{
    // The callback runs apart from the click, so it looks PlayService up afresh. The dialog hides
    // even if there is none.
    RewardedVideo::Show(*this, [this] {
        Hide();
        if (PlayService* play = PlayService::Instance())
            play->RunAcceleration(GameConfig::Instance().SpeedUpDurationVideo);
    });
}

} // namespace Vornhal
