#pragma once

#include "engine/scene/Handle.h"
#include "game/backend/PelmoraRecords.h"
#include "game/display/Dialog.h"
#include "game/ui/cash/RowPicture.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class ComponentRegistry;
class Image;
class Label;
class TextInput;
class Toggle;
} // namespace engine

namespace Vornhal {

class CountryItem;
class ProductItem;

// The cash-out and invite dialog (id Cash). The cash tab lists the backend's payout countries (a
// chooser that drops down over `drawMask`) and its products, cheapest first; an affordable product
// opens the withdrawal form (e-mail, phone number), which sends the withdrawal. The invite tab
// shows the player's invitation code, link, counts and rewards, copies and shares them, takes the
// inviter's code once, and counts down the 300 seconds from registration to "GET".
// OnPop(args): args[0] (int32) 1 opens the invite tab, anything else the cash tab.
// Type "CashDialog": countryItem, productItem (row templates).
class CashDialog : public Dialog {
public:
    static constexpr float GET_DELAY = 300; // seconds from registration
    static constexpr const char* ERROR_TEXT = "Error, try again later.";

    static void Register(engine::ComponentRegistry& registry);
    // The dialog made in this scene, or none.
    static CashDialog* Find();

    std::string countryItem = "Prefabs/Dialogs/Cash/CountryItem";
    std::string productItem = "Prefabs/Dialogs/Cash/ProductItem";
    std::int32_t toggleIndex = 0;
    // Seconds to the next countdown step; -1 once it has reached "GET".
    float timer = 1;

    void OnToggleCash(bool isOn);
    void OnToggleInvite(bool isOn);
    void OnClickDraw();
    void OnClickMask();
    void OnSelectedCountry(const RespCountry& country);
    void OnSelectedProduct(const RespProduct& product);
    void OnClickWithdraw();
    void OnClickClose();
    void OnCopyCode();
    void OnCopyUrl();
    void OnInviteFriend();
    void OnInputInvitor();
    void OnClickGet();
    void UpdateInviteInfo();
    void UpdateState();
    // The close button: leaves the withdrawal form first.
    void Hide() override;
    // The back key: closes the country chooser first.
    void OnBackKey() override;

    // What the dialog shows, for the driver.
    nlohmann::json State() const;

protected:
    void OnDialogCreated() override;
    void OnInit(const DialogArgs& args) override;
    void OnPop(const DialogArgs& args) override;
    void OnFrame(float dt) override;
    void OnDestroyed() override;

private:
    template <class T>
    T* Ref(const std::string& name);
    void Bind(const std::string& name, void (CashDialog::*handler)());
    // The rows' parent: the content of the scroll list at or below `list`.
    static engine::GameObject* ListContent(engine::GameObject& list);
    void MakeCountryRows(const std::vector<RespCountry>& countries);
    void MakeProductRows(const std::vector<RespProduct>& products);
    // Marks a request on its way (`busy`, its button unusable); the function returned ends it
    // and gives the dialog, or none once it is gone.
    std::function<CashDialog*()> BeginRequest(bool CashDialog::*busy, engine::Button* CashDialog::*button);
    void ShowCashPanels();
    void RefreshWallet();
    void SetTitle(const char* title);
    void OnCoinUpdate(const NoticeArgs& args);
    void OnDiamondUpdate(const NoticeArgs& args);
    void OnPelmoraUserInfo(const NoticeArgs& args);
    static void Toast(const std::string& text);

    engine::GameObject* cashRoot = nullptr;
    engine::GameObject* inviteRoot = nullptr;
    engine::GameObject* toggleRoot = nullptr;
    engine::GameObject* withdrawRoot = nullptr;
    engine::GameObject* countryList = nullptr;
    engine::GameObject* drawMask = nullptr;
    engine::GameObject* productList = nullptr;
    engine::GameObject* invitorField = nullptr;
    engine::Toggle* toggleCash = nullptr;
    engine::Toggle* toggleInvite = nullptr;
    CountryItem* selectedCountry = nullptr;
    ProductItem* selectedProduct = nullptr;
    engine::Image* iconCountry = nullptr;
    engine::Label* textCountry = nullptr;
    engine::TextInput* inputEmail = nullptr;
    engine::TextInput* inputPhone = nullptr;
    engine::TextInput* inputInvitor = nullptr;
    engine::Label* inviteCode = nullptr;
    engine::Label* invitePath = nullptr;
    engine::Label* inviteCount = nullptr;
    engine::Label* totalReward = nullptr;
    engine::Label* invitorReward = nullptr;
    engine::Label* inputReward = nullptr;
    engine::Label* textCoins = nullptr;
    engine::Label* textDiamonds = nullptr;
    engine::Label* textTime = nullptr;
    engine::Label* textTitle = nullptr;
    engine::Label* textPayoutNote = nullptr;
    engine::Button* buttonGet = nullptr;
    engine::Button* buttonWithdraw = nullptr;
    engine::Button* buttonInputInvitor = nullptr;
    std::optional<RowPicture> mCountryFlag; // on iconCountry
    std::optional<std::vector<engine::Handle<CountryItem>>> countryItems;
    std::optional<std::vector<engine::Handle<ProductItem>>> productItems;
    // A withdrawal or an inviter's code on its way: the button waits for the reply.
    bool mWithdrawing = false;
    bool mSendingInvitor = false;
};

} // namespace Vornhal
