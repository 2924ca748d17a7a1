/*
 * Runs the main screen around the board. OnCreated finds the labels, toggles and tags by path and
 * wires their listeners; after that the screen is kept current in three ways. Notices push coin,
 * diamond, red-tag and guide changes, two countdowns in OnFrame poll tags, the assistant's unlock
 * and the exchange notice, and the cash entry is compared with the backend every frame. Feature
 * dialogs open through Pop. A toggle change only marks the bar's layout as dirty, and OnFrame then
 * lays it out with the widths worked out in OnStart.
 */
#include "game/ui/main/MainScene.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/backend/Pelmora.h"
#include "game/backend/UmengManager.h"
#include "game/board/EffectManager.h"
#include "game/board/PlayService.h"
#include "game/data/GameConfig.h"
#include "game/data/Texts.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/foundation/GameRandom.h"
#include "game/foundation/MathEx.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/RandomName.h"
#include "game/foundation/StringExt.h"
#include "game/foundation/UIHelper.h"
#include "game/persistence/StoreTransaction.h"
#include "game/services/AudioManager.h"
#include "game/services/ItemService.h"
#include "game/services/PlayerService.h"
#include "game/ui/main/BackendWatch.h"
#include "game/ui/main/FeatureState.h"
#include "game/ui/main/SettingsPanel.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Vornhal {

namespace {

// The order matters: OnCreated binds the handlers by position, toggles[0] for Lucky through
// toggles[4] for Shop.
constexpr const char* kToggleNames[] = {"ToggleLucky", "ToggleMission", "ToggleAccelerate", "ToggleWork", "ToggleShop"};

// Money is kept as a double that may outgrow 64 bits; the label shows the whole number,
// held at the largest one a 64-bit integer takes.
std::int64_t WholeAmount(double amount)
{
    // Written as a negated comparison so that NaN, for which > is false, comes in here too. NaN is
    // the one value unequal to itself and becomes 0; a hugely negative amount becomes the smallest
    // 64-bit integer.
    if (!(amount > -9.2e18))
        return amount != amount ? 0 : std::numeric_limits<std::int64_t>::min();
    // Both limits lie just inside the 64-bit range of about 9.22e18, because casting a double
    // outside that range is undefined behaviour. An amount of 1e19 therefore shows as
    // 9223372036854775807.
    if (amount >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    // The cast cuts the fraction off toward zero: 12.9 gives 12.
    return static_cast<std::int64_t>(amount);
}

// Lets the refresh methods write without checking each label; a null label is passed over.
void SetText(engine::Label* label, const std::string& text)
{
    if (label != nullptr)
        label->SetText(text);
}

} // namespace

void MainScene::Register(engine::ComponentRegistry& registry)
{
    registry.Register<MainScene>("MainScene")
        .Bind("widthToggleOff", &MainScene::widthToggleOff)
        .Bind("widthToggleOn", &MainScene::widthToggleOn);
}

std::string MainScene::MaskName(const std::string& name)
{
    // Characters, not bytes: count the bytes that start a UTF-8 sequence.
    std::int32_t count = 0;
    // A UTF-8 continuation byte has the bits 10xxxxxx, so the mask leaves 0x80 and it adds 0. A
    // character of three bytes thus adds 1, by its first byte.
    for (unsigned char c : name)
        count += (c & 0xC0) != 0x80;
    // Names of up to four characters stay as they are, which also keeps the length passed on from
    // going negative. "Jonathan" counts 8, so its first 4 characters are masked: "****than".
    return count <= 4 ? name : StringExt::ReplaceChar(name, U'*', 0, count - 4);
}

// Looks everything up first, wires the listeners next and refreshes last, since the refreshes
// write through the pointers found here. The paths must match the scene's object tree.
void MainScene::OnCreated()
{
    diamondAmount = Require<engine::Label>("TopBar/toggleCash/On/diamondAmount");
    diamondAmountOff = Require<engine::Label>("TopBar/toggleCash/Off/diamondAmountOff");
    moneyAmount = Require<engine::Label>("TopBar/toggleCash/On/Cash/moneyAmount");
    coinAmount = Require<engine::Label>("TopBar/CoinPill/coinAmount");
    coinAmountPlay = Require<engine::Label>("settingsPanel/Panel/Stats/coinAmountPlay");
    assistantTitle = Require<engine::Label>("TopBar/buttonAssistant/assistantTitle");
    earnAnimator = Require<engine::Animator>("TopBar/CoinPill/Icon");
    // A toggle that comes back null still takes its place in the vector, so the fixed indices
    // below keep their meaning; BindToggle skips it.
    for (const char* name : kToggleNames)
        toggles.push_back(Require<engine::Toggle>(std::string("BottomBar/Toggles/") + name));
    luckyTag = RequireChild("BottomBar/Toggles/ToggleLucky/luckyTag");
    missionTag = RequireChild("BottomBar/Toggles/ToggleMission/missionTag");
    workTag = RequireChild("BottomBar/Toggles/ToggleWork/workTag");
    assistantTag = RequireChild("TopBar/buttonAssistant/assistantTag");
    cashGuide = RequireChild("TopBar/cashGuide");
    buttonInvite = RequireChild("TopBar/buttonInvite");
    testRoot = RequireChild("testRoot");
    toggleCash = Require<engine::Toggle>("TopBar/toggleCash");
    buttonAssistant = Require<engine::Button>("TopBar/buttonAssistant");

    BindToggle(toggles[0], &MainScene::OnToggleLucky);
    BindToggle(toggles[1], &MainScene::OnToggleMission);
    BindToggle(toggles[2], &MainScene::OnToggleAccelerate);
    BindToggle(toggles[3], &MainScene::OnToggleWork);
    BindToggle(toggles[4], &MainScene::OnToggleShop);
    if (buttonAssistant != nullptr)
        buttonAssistant->AddClickListener([this] { OnClickAssistant(); });
    if (auto* button = Require<engine::Button>("TopBar/toggleCash/On/buttonCash"))
        button->AddClickListener([this] { OnClickCash(); });
    if (buttonInvite != nullptr)
        if (auto* button = buttonInvite->GetComponent<engine::Button>())
            button->AddClickListener([this] { OnClickInvite(); });
    settings = Require<SettingsPanel>("settingsPanel");
    // The entry's state is asked at each change instead of being captured here, so a backend that
    // logs in or drops out later is taken into account.
    if (toggleCash != nullptr)
        toggleCash->AddChangeListener([this](bool on) {
            // Without a backend the diamonds stay plain diamonds; a tap says why.
            if (on && !CashEntryOpen()) {
                toggleCash->SetIsOn(false, false);
                if (MessageManager* messages = MessageManager::Instance())
                    messages->PopMessage("Cash-out needs a connection to the backend");
            }
        });
    if (auto* button = Require<engine::Button>("TopBar/buttonSettings"))
        button->AddClickListener([this] {
            if (settings != nullptr)
                settings->Open();
        });
    if (auto* button = Require<engine::Button>("testRoot/buttonUpgrade"))
        button->AddClickListener([this] { OnClickUpgrade(); });

    if (testRoot != nullptr)
        testRoot->SetActive(GameConfig::Instance().IsTest());
    // Changes made before this point did not reach this screen, so the refreshes below draw the
    // present amounts and tags once.
    if (NotificationCenter* notices = NotificationCenter::Instance()) {
        notices->On(NoticeEvent::CoinUpdate, {this, &MainScene::OnCoinUpdate});
        notices->On(NoticeEvent::DiamondUpdate, {this, &MainScene::OnDiamondUpdate});
        notices->On(NoticeEvent::UpdateRedTag, {this, &MainScene::OnUpdateRedTag});
        notices->On(NoticeEvent::GuidePassed, {this, &MainScene::OnGuidePassed});
    }
    RefreshCoins();
    RefreshDiamonds();
    for (RedTagID id : {RedTagID::Mission, RedTagID::Work, RedTagID::Lucky, RedTagID::Assistant})
        RefreshRedTag(id);
}

// Joins two listeners through mTapChanged and relies on the change being reported before the tap
// that caused it. Tapping Shop while Lucky is on reports a change, which opens the shop, and the
// tap listener then sees the flag and does not open it twice. Tapping Shop again reports no
// change, so the tap listener opens it.
void MainScene::BindToggle(engine::Toggle* toggle, void (MainScene::*handler)(bool))
{
    if (toggle == nullptr)
        return;
    // Also runs when a toggle goes off; the five handlers then open nothing, but the bar is still
    // laid out anew.
    toggle->AddChangeListener([this, toggle, handler](bool isOn) {
        mTapChanged = true;
        OnGroupToggle(*toggle);
        (this->*handler)(isOn);
    });
    // A tap on the toggle that is on already opens its dialog again.
    toggle->AddTapListener([this, toggle, handler] {
        if (!mTapChanged && toggle->IsOn())
            (this->*handler)(true);
        // Cleared on every tap, as all the bar's toggles share the flag: left set, it would
        // swallow the next tap on a toggle that is already on.
        mTapChanged = false;
    });
}

void MainScene::OnStart()
{
    ComputeToggleWidths();
    ToggleBar::Relayout(toggles, Transform().RectSize().x, RealWidths());
    // ComputeToggleWidths has just set the flag, and the layout it asks for is done on the line
    // above, so the first frame need not repeat it.
    toggleLayoutDirty = false;

    const PlayerService* player = PlayerService::Instance();
    // A player still in the guide gets no offline-earnings dialog on top of it.
    if (player != nullptr && player->GuidePassed())
        RunAutomaticDialogs();
    CheckAssistantState();
    // Forced because mCashEntryShown starts out false: with the entry closed, an unforced call
    // would see no change and leave the button and toggle as the scene has them.
    RefreshCashEntry(true);
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayBgm(AudioId::BGM, true);
    // Told here whether the guide is already passed, and again by OnGuidePassed if that happens
    // while this screen is up.
    if (BackendWatch* watch = BackendWatch::Instance())
        watch->OnMainScreen(player != nullptr && player->GuidePassed());
    if (settings != nullptr)
        settings->OpenAfterLanguageChange();
}

void MainScene::RefreshCashEntry(bool force)
{
    // The cash entries, the invite button and the hint at them show only while they lead
    // somewhere: the backend's login holds and its entry switch is on.
    const bool entry = CashEntryOpen();
    // Applied only when the state changes, not on every frame; otherwise the player could not
    // switch toggleCash off while the entry is open, as the next frame would turn it on again.
    if (force || entry != mCashEntryShown) {
        mCashEntryShown = entry;
        if (buttonInvite != nullptr)
            buttonInvite->SetActive(entry);
        if (toggleCash != nullptr)
            toggleCash->SetIsOn(entry, false);
    }
    // The hint shares the notice banner's band: it steps aside while a notice shows.
    const PlayerService* player = PlayerService::Instance();
    const MessageManager* messages = MessageManager::Find();
    const bool notice = messages != nullptr && messages->NoticeText().has_value();
    const bool guide = entry && player != nullptr && player->GuidePassed() && !notice;
    // Compared with the object's own state and not with a remembered one, because the hint also
    // changes with notices that come and go while the entry stays the same.
    if (cashGuide != nullptr && cashGuide->ActiveSelf() != guide)
        cashGuide->SetActive(guide);
}

void MainScene::ComputeToggleWidths()
{
    const ToggleBar::Widths widths = ToggleBar::Compute(Transform().RectSize().x, widthToggleOff, widthToggleOn);
    realWidthToggleOff = widths.off;
    realWidthToggleOn = widths.on;
    ToggleBar::SizeLooks(toggles, widths);
    // New sizes make the toggles' positions stale, so a Relayout has to follow.
    toggleLayoutDirty = true;
}

void MainScene::RunAutomaticDialogs()
{
    const PlayerService* player = PlayerService::Instance();
    if (player != nullptr && player->mOfflineEarn > 0)
        Pop(DialogID::Offline);
}

void MainScene::OnFrame(float dt)
{
    RefreshCashEntry(false);
    // One switch in the bar can report several changes, one toggle going off and another going on;
    // the flag folds them into a single layout per frame.
    if (toggleLayoutDirty) {
        toggleLayoutDirty = false;
        ToggleBar::Relayout(toggles, Transform().RectSize().x, RealWidths());
    }
    tagTimer -= dt;
    if (tagTimer <= 0) {
        // Set to the full interval, not increased by it, so any overshoot is dropped: a frame of
        // 12 seconds causes one refresh and not two.
        tagTimer = TagInterval;
        // Only these two tags are polled. Lucky and Assistant follow the UpdateRedTag notice, and
        // Assistant also its own click.
        RefreshRedTag(RedTagID::Work);
        RefreshRedTag(RedTagID::Mission);
        // This screen listens to no notice about the unlock, so the button opens at the next poll,
        // up to TagInterval seconds later.
        CheckAssistantState();
    }
    // The timer starts at the full interval, so the first notice comes 15 seconds in and not as
    // the screen appears.
    noticeTimer -= dt;
    if (noticeTimer <= 0) {
        noticeTimer = NoticeInterval;
        ShowExchangeNotice();
    }
}

// Joins a generated name, masked, with a product picked at random from those the backend named; no
// record of an exchange is read. Without a backend or products nothing shows.
void MainScene::ShowExchangeNotice()
{
    const Pelmora* backend = Pelmora::Find();
    if (backend == nullptr || backend->mProductNames.empty())
        return;
    const std::string name = MaskName(RandomName::Generate());
    const auto& products = backend->mProductNames;
    // Passing the size as upper bound relies on RangeInt leaving that bound out: three products
    // need an index from 0 to 2. The check for an empty list above keeps the range from being
    // empty.
    const auto pick = static_cast<std::size_t>(GameRandom::RangeInt(0, static_cast<std::int32_t>(products.size())));
    if (MessageManager* messages = MessageManager::Instance())
        messages->PopNotice(TrFormat("{0} exchange {1}", name, products[pick]));
}

void MainScene::Pop(DialogID id, const DialogArgs& args)
{
    if (DialogManager* dialogs = DialogManager::Instance())
        dialogs->PopDialog(id, args);
}

void MainScene::OnToggleLucky(bool isOn)
{
    if (isOn)
        Pop(DialogID::Lucky);
}

void MainScene::OnToggleMission(bool isOn)
{
    if (isOn)
        Pop(DialogID::Mission);
}

void MainScene::OnToggleAccelerate(bool isOn)
{
    const PlayService* play = PlayService::Instance();
    // While an acceleration runs, the toggle opens nothing. With no PlayService it counts as not
    // running, and the dialog opens.
    if (isOn && (play == nullptr || !play->IsAccelerationRunning()))
        Pop(DialogID::Accelerate);
}

void MainScene::OnToggleWork(bool isOn)
{
    if (isOn)
        Pop(DialogID::Work);
}

void MainScene::OnToggleShop(bool isOn)
{
    if (isOn)
        Pop(DialogID::Shop);
}

void MainScene::OnGroupToggle(engine::Toggle&)
{
    // The layout itself waits for OnFrame, when the toggles have finished changing.
    toggleLayoutDirty = true;
}

void MainScene::OnClickAssistant()
{
    Pop(DialogID::Assistant);
    // Refreshed at once because the poll in OnFrame leaves the assistant's tag out.
    RefreshRedTag(RedTagID::Assistant);
    if (UmengManager* analytics = UmengManager::Instance())
        analytics->CountEvent("click_assistant");
}

bool MainScene::CashEntryOpen()
{
    const Pelmora* backend = Pelmora::Find();
    return backend != nullptr && backend->LoginCertify && backend->EntrySwitch;
}

void MainScene::OnClickCash()
{
    // Asked again at the click, since the backend's state may have changed after the last frame.
    // Both entries open the same dialog and differ in its argument: 0 here, 1 from the invite
    // button.
    if (CashEntryOpen())
        Pop(DialogID::Cash, {std::int32_t{0}});
}

void MainScene::OnClickInvite()
{
    if (CashEntryOpen())
        Pop(DialogID::Cash, {std::int32_t{1}});
}

void MainScene::OnClickUpgrade()
{
    PlayerService* player = PlayerService::Instance();
    if (player == nullptr)
        return;
    // The level and the assistants it unlocks are stored as one.
    StoreTransaction action;
    player->SetLevel(player->Level() + 1);
    // Emitted before Commit, so that what the listeners store in answer falls into the same
    // transaction as the level. Committing earlier would split the two.
    if (NotificationCenter* notices = NotificationCenter::Instance()) {
        notices->Emit(NoticeEvent::LevelUpdate);
        notices->Emit(NoticeEvent::AssistantUpdate);
    }
    action.Commit();
    if (MessageManager* messages = MessageManager::Instance())
        messages->PopMessage(TrFormat("{0}级", player->Level()));
}

void MainScene::OnCoinUpdate(const NoticeArgs&)
{
    RefreshCoins();
}

void MainScene::OnDiamondUpdate(const NoticeArgs&)
{
    RefreshDiamonds();
}

void MainScene::OnUpdateRedTag(const NoticeArgs& args)
{
    // The id may come as a RedTagID or as a plain 32-bit number. A number that matches none of the
    // tags finds no anchor in RefreshRedTag and changes nothing.
    if (const auto* id = NoticeArg<RedTagID>(args, 0))
        RefreshRedTag(*id);
    else if (const auto* number = NoticeArg<std::int32_t>(args, 0))
        RefreshRedTag(static_cast<RedTagID>(*number));
}

void MainScene::OnGuidePassed(const NoticeArgs&)
{
    // The cash hint waits for the guide, so it can appear now; the watch hears the same news
    // below.
    RefreshCashEntry(false);
    if (BackendWatch* watch = BackendWatch::Instance())
        watch->OnMainScreen(true);
}

void MainScene::RefreshCoins()
{
    const ItemService* wallet = ItemService::Instance();
    const std::string text = MathEx::FormatLong(WholeAmount(wallet != nullptr ? wallet->Coins() : 0), 3);
    SetText(coinAmount, text);
    // The same total also stands among the statistics inside the settings panel.
    SetText(coinAmountPlay, text);
    // Plays on every refresh, the first one in OnCreated included, as the new amount is not
    // compared with the old.
    if (earnAnimator != nullptr && earnAnimator->HasState("Earn"))
        earnAnimator->Play("Earn");
}

void MainScene::RefreshDiamonds()
{
    const ItemService* wallet = ItemService::Instance();
    const double diamonds = wallet != nullptr ? wallet->Diamonds() : 0;
    // Diamond prices grow by a fractional factor, so the balance carries fractions: shown whole,
    // as coins are; the cash value keeps them.
    const std::string text = MathEx::FormatLong(WholeAmount(diamonds), 3);
    SetText(diamondAmountOff, text);
    SetText(diamondAmount, text);
    // The rate is the number of diamonds to one unit of money: at a rate of 100, 250.5 diamonds
    // read "$2.505". A rate of 0 or less gives "$0.000" instead of a division by zero.
    const float rate = GameConfig::Instance().MoneyToDiamondRate;
    SetText(moneyAmount, fmt::format("${:.3f}", rate > 0 ? diamonds / rate : 0.0));
}

void MainScene::RefreshRedTag(RedTagID id)
{
    engine::GameObject* anchor = nullptr;
    engine::Vec2 offset{0, 0};
    switch (id) {
    case RedTagID::Mission: anchor = missionTag; break;
    case RedTagID::Work: anchor = workTag; break;
    case RedTagID::Lucky: anchor = luckyTag; break;
    case RedTagID::Assistant:
        // Only the assistant's tag is shifted from its anchor; the other three keep an offset of
        // zero.
        anchor = assistantTag;
        offset = AssistantTagOffset;
        break;
    }
    if (anchor != nullptr)
        UIHelper::ShowRedTag(*anchor, FeatureState::HasRedTag(id), offset);
}

void MainScene::CheckAssistantState()
{
    // The button's interactable state doubles as the mark that the unlock was already shown: once
    // it is set below, later polls leave here, and the title, animation and effect are not started
    // again.
    if (buttonAssistant == nullptr || buttonAssistant->IsInteractable() || !FeatureState::IsAssistantUnlocked())
        return;
    SetText(assistantTitle, Tr("My Assistant"));
    buttonAssistant->SetInteractable(true);
    if (auto* animator = buttonAssistant->GetComponent<engine::Animator>())
        animator->SetEnabled(true);
    if (EffectManager* effects = EffectManager::Instance())
        effects->PlayLipsEffect();
}

} // namespace Vornhal
