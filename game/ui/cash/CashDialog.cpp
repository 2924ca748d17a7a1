/*
 * Holds the frame of the cash-out and invite dialog: finding its views, wiring buttons and
 * notices, opening, closing, the wallet line and the state report. OnDialogCreated resolves the
 * views and subscribes once, and OnDestroyed undoes the subscriptions. Each opening goes through
 * OnPop, which resets what the last visit left open and then sets up one tab. Closing runs through
 * OnClickClose, which steps back from the withdrawal form before it hides the dialog. Requests
 * that wait for a reply share BeginRequest, which outlives the dialog without touching it.
 */
#include "game/ui/cash/CashDialog.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "game/backend/Pelmora.h"
#include "game/data/Texts.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/foundation/MathEx.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/services/ItemService.h"
#include "game/ui/cash/CashText.h"
#include "game/ui/cash/CountryItem.h"
#include "game/ui/cash/ProductItem.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Vornhal {

void CashDialog::Register(engine::ComponentRegistry& registry)
{
    Dialog::Register<CashDialog>(registry, "CashDialog")
        .Bind("countryItem", &CashDialog::countryItem)
        .Bind("productItem", &CashDialog::productItem);
}

// Gives null when there is no manager, when the dialog has not been made, or when the object found
// is not a CashDialog.
CashDialog* CashDialog::Find()
{
    DialogManager* manager = DialogManager::Find();
    return manager != nullptr ? dynamic_cast<CashDialog*>(manager->GetDialog(DialogID::Cash)) : nullptr;
}

// A node that is found but lacks the component also falls through to Require, so both kinds of
// layout error are handled in one place.
template <class T>
T* CashDialog::Ref(const std::string& name)
{
    // Views are found by name anywhere below the dialog, so the layout may nest them freely.
    if (engine::GameObject* node = Object().FindDescendant(name))
        if (T* found = node->GetComponent<T>())
            return found;
    return Require<T>(name); // records the missing reference
}

// A GameObject is the node itself and not a component on it, so it needs its own version without
// GetComponent. It has to stand above its first use in OnDialogCreated, because C++ requires a
// specialisation to be declared before the template is instantiated for that type.
template <>
engine::GameObject* CashDialog::Ref<engine::GameObject>(const std::string& name)
{
    if (engine::GameObject* node = Object().FindDescendant(name))
        return node;
    return RequireChild(name);
}

// The handler is a member pointer, so one helper wires methods of this signature; a missing button
// is skipped.
void CashDialog::Bind(const std::string& name, void (CashDialog::*handler)())
{
    if (auto* button = Ref<engine::Button>(name))
        button->AddClickListener([this, handler] { (this->*handler)(); });
}

void CashDialog::OnDialogCreated()
{
    cashRoot = Ref<engine::GameObject>("cashRoot");
    inviteRoot = Ref<engine::GameObject>("inviteRoot");
    toggleRoot = Ref<engine::GameObject>("toggleRoot");
    withdrawRoot = Ref<engine::GameObject>("withdrawRoot");
    countryList = Ref<engine::GameObject>("countryList");
    drawMask = Ref<engine::GameObject>("drawMask");
    productList = Ref<engine::GameObject>("productList");
    invitorField = Ref<engine::GameObject>("invitorField");
    toggleCash = Ref<engine::Toggle>("toggleCash");
    toggleInvite = Ref<engine::Toggle>("toggleInvite");
    selectedCountry = Ref<CountryItem>("selectedCountry");
    selectedProduct = Ref<ProductItem>("selectedProduct");
    iconCountry = Ref<engine::Image>("iconCountry");
    textCountry = Ref<engine::Label>("textCountry");
    inputEmail = Ref<engine::TextInput>("inputEmail");
    inputPhone = Ref<engine::TextInput>("inputPhone");
    inputInvitor = Ref<engine::TextInput>("inputInvitor");
    inviteCode = Ref<engine::Label>("inviteCode");
    invitePath = Ref<engine::Label>("invitePath");
    inviteCount = Ref<engine::Label>("inviteCount");
    totalReward = Ref<engine::Label>("totalReward");
    invitorReward = Ref<engine::Label>("invitorReward");
    inputReward = Ref<engine::Label>("inputReward");
    textCoins = Ref<engine::Label>("textCoins");
    textDiamonds = Ref<engine::Label>("textDiamonds");
    textTime = Ref<engine::Label>("textTime");
    textTitle = Ref<engine::Label>("textTitle");
    textPayoutNote = Ref<engine::Label>("textPayoutNote");
    buttonGet = Ref<engine::Button>("buttonGet");
    buttonWithdraw = Ref<engine::Button>("buttonWithdraw");
    buttonInputInvitor = Ref<engine::Button>("buttonInputInvitor");
    // Must follow the lookup of iconCountry, whose pointer it is given.
    mCountryFlag.emplace(iconCountry);

    if (toggleCash != nullptr)
        toggleCash->AddChangeListener([this](bool isOn) { OnToggleCash(isOn); });
    if (toggleInvite != nullptr)
        toggleInvite->AddChangeListener([this](bool isOn) { OnToggleInvite(isOn); });
    // The box showing the current country doubles as the button that opens the chooser.
    if (selectedCountry != nullptr)
        if (auto* button = selectedCountry->GetComponent<engine::Button>())
            button->AddClickListener([this] { OnClickDraw(); });
    if (drawMask != nullptr)
        if (auto* button = drawMask->GetComponent<engine::Button>())
            button->AddClickListener([this] { OnClickMask(); });
    Bind("buttonWithdraw", &CashDialog::OnClickWithdraw);
    Bind("buttonCopyCode", &CashDialog::OnCopyCode);
    Bind("buttonCopyUrl", &CashDialog::OnCopyUrl);
    Bind("buttonShare", &CashDialog::OnInviteFriend);
    Bind("buttonInputInvitor", &CashDialog::OnInputInvitor);
    Bind("buttonGet", &CashDialog::OnClickGet);

    // From its creation until it is destroyed, shown or hidden.
    if (NotificationCenter* notices = NotificationCenter::Instance()) {
        notices->On(NoticeEvent::CoinUpdate, {this, &CashDialog::OnCoinUpdate});
        notices->On(NoticeEvent::DiamondUpdate, {this, &CashDialog::OnDiamondUpdate});
        notices->On(NoticeEvent::PelmoraUserInfo, {this, &CashDialog::OnPelmoraUserInfo});
    }
}

// Takes away the same object and method pairs that OnDialogCreated added. Without this, a later
// coin, diamond or user notice would call into a destroyed dialog.
void CashDialog::OnDestroyed()
{
    if (NotificationCenter* notices = NotificationCenter::Instance()) {
        notices->Off(NoticeEvent::CoinUpdate, {this, &CashDialog::OnCoinUpdate});
        notices->Off(NoticeEvent::DiamondUpdate, {this, &CashDialog::OnDiamondUpdate});
        notices->Off(NoticeEvent::PelmoraUserInfo, {this, &CashDialog::OnPelmoraUserInfo});
    }
}

void CashDialog::OnInit(const DialogArgs& /*args*/)
{
    const Pelmora* backend = Pelmora::Find();
    if (textPayoutNote != nullptr)
        textPayoutNote->SetText(CashText::PayoutNote(backend != nullptr ? backend->apiHost : std::string()));
}

// Hiding does not reset the views, so each opening closes the withdrawal form, brings back the tab
// bar and shuts the chooser first. The tab handlers then switch cashRoot and inviteRoot.
void CashDialog::OnPop(const DialogArgs& args)
{
    if (withdrawRoot != nullptr)
        withdrawRoot->SetActive(false);
    if (toggleRoot != nullptr)
        toggleRoot->SetActive(true);
    OnClickMask(); // a chooser left open by the back key
    // Null when the argument is absent, which leads to the cash tab just like any value other than
    // 1.
    const auto* tab = DialogArg<std::int32_t>(args, 0);
    // Switched without their listeners, so that each tab's set-up runs once.
    if (tab != nullptr && *tab == 1) {
        if (toggleInvite != nullptr)
            toggleInvite->SetIsOn(true, false);
        OnToggleInvite(true);
    } else {
        if (toggleCash != nullptr)
            toggleCash->SetIsOn(true, false);
        OnToggleCash(true);
    }
    RefreshWallet();
    // Asked anew at each opening, after the dialog has been drawn from the values at hand. No
    // callbacks are passed; the notice handlers redraw the wallet and the invite details when
    // their notices arrive.
    if (Pelmora* backend = Pelmora::Find()) {
        backend->SyncUserInfo(nullptr, nullptr);
        backend->QueryData(backend->CurrencyKey(), nullptr);
    }
}

// Hiding is routed through the close button's logic, so a call made while the withdrawal form is
// open only leaves the form. A second call is then needed to hide the dialog.
void CashDialog::Hide()
{
    OnClickClose();
}

void CashDialog::OnFrame(float dt)
{
    if (timer <= 0)
        return;
    timer -= dt;
    if (timer <= 0) {
        // Set back to 1 before UpdateState, so that a value of -1 written there stands and stops
        // the countdown. In the other order the countdown would never end.
        timer = 1;
        UpdateState();
    }
}

// Without a wallet both amounts show as zero. Coins are cut to a whole number and shortened, while
// diamonds keep their fraction, so 12.5 reads "12.5".
void CashDialog::RefreshWallet()
{
    const ItemService* wallet = ItemService::Instance();
    if (textCoins != nullptr)
        textCoins->SetText(MathEx::FormatLong(CashText::WholeNumber(wallet != nullptr ? wallet->Coins() : 0), 3));
    if (textDiamonds != nullptr)
        textDiamonds->SetText(fmt::format("{}", wallet != nullptr ? wallet->Diamonds() : 0.0));
}

void CashDialog::SetTitle(const char* title)
{
    if (textTitle != nullptr)
        textTitle->SetText(Tr(title));
}

void CashDialog::OnCoinUpdate(const NoticeArgs& /*args*/)
{
    RefreshWallet();
}

void CashDialog::OnDiamondUpdate(const NoticeArgs& /*args*/)
{
    RefreshWallet();
}

void CashDialog::OnPelmoraUserInfo(const NoticeArgs& /*args*/)
{
    UpdateInviteInfo();
}

// Static, so a reply can still tell the player its outcome after the dialog has been destroyed.
void CashDialog::Toast(const std::string& text)
{
    if (MessageManager* messages = MessageManager::Instance())
        messages->PopMessage(text);
}

// The flag and the button come as member pointers, so one function serves the withdrawal and the
// inviter's code. The caller must run the returned function on success and on failure alike; if
// one path left it out, the flag would stay set and the button unusable.
std::function<CashDialog*()> CashDialog::BeginRequest(bool CashDialog::*busy, engine::Button* CashDialog::*button)
{
    this->*busy = true;
    if (engine::Button* pressed = this->*button)
        pressed->SetInteractable(false);
    // A handle instead of a plain this, because the reply may arrive after the dialog is
    // destroyed; Get then gives null and nothing is touched.
    engine::Handle<CashDialog> self(this);
    return [self, busy, button]() -> CashDialog* {
        CashDialog* dialog = self.Get();
        if (dialog == nullptr)
            return nullptr;
        dialog->*busy = false;
        if (engine::Button* pressed = dialog->*button)
            pressed->SetInteractable(true);
        return dialog;
    };
}

// The chooser takes the first press, and only the next one reaches the ordinary back handling.
void CashDialog::OnBackKey()
{
    if (countryList != nullptr && countryList->ActiveSelf()) {
        OnClickMask();
        return;
    }
    Dialog::OnBackKey();
}

void CashDialog::OnClickClose()
{
    if (withdrawRoot != nullptr && withdrawRoot->ActiveSelf()) {
        withdrawRoot->SetActive(false);
        ShowCashPanels();
        return;
    }
    // Named with its class on purpose: a plain Hide() would call the override above, which calls
    // this method again without end.
    Dialog::Hide();
}

// Builds a snapshot from the live views and changes nothing. Rows whose handles have expired are
// left out.
nlohmann::json CashDialog::State() const
{
    auto active = [](const engine::GameObject* node) { return node != nullptr && node->ActiveSelf(); };
    nlohmann::json countries = nlohmann::json::array();
    if (countryItems)
        for (const auto& item : *countryItems)
            if (const CountryItem* row = item.Get())
                countries.push_back(row->Country().name);
    // Each row becomes an object, since nlohmann turns a braced list of name and value pairs into
    // one.
    nlohmann::json products = nlohmann::json::array();
    if (productItems)
        for (const auto& item : *productItems)
            if (const ProductItem* row = item.Get())
                products.push_back({{"name", row->Product().name}, {"cost", row->Product().cost}});
    // The lists are null until their rows have been made, and an empty array if they were made
    // from an empty answer, so a reader can tell waiting from nothing to show.
    nlohmann::json state = {{"showing", Object().ActiveSelf()},
                            {"tab", toggleIndex == 1 ? "invite" : "cash"},
                            {"withdrawing", active(withdrawRoot)},
                            {"chooserOpen", active(countryList)},
                            {"countries", countryItems ? countries : nlohmann::json()},
                            {"products", productItems ? products : nlohmann::json()},
                            {"country", nullptr},
                            {"product", nullptr},
                            {"timeText", textTime != nullptr ? textTime->Text() : std::string()},
                            {"getEnabled", buttonGet != nullptr && buttonGet->IsInteractable()},
                            {"invitorField", active(invitorField)}};
    if (selectedCountry != nullptr && selectedCountry->HasCountry())
        state["country"] = selectedCountry->Country().name;
    // Given only while the form is open, because selectedProduct keeps the last choice after the
    // form closes.
    if (active(withdrawRoot) && selectedProduct != nullptr)
        state["product"] = selectedProduct->Product().name;
    return state;
}

} // namespace Vornhal
