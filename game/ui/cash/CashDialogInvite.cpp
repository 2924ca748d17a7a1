// The invite tab of the cash dialog: invitation data, copying and sharing, the inviter's code and
// the gift's countdown.
#include "game/ui/cash/CashDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "game/backend/DeviceHelper.h"
#include "game/backend/Pelmora.h"
#include "game/data/Texts.h"
#include "game/foundation/TimeHelper.h"
#include "game/ui/cash/CashText.h"

#include <fmt/format.h>

namespace Vornhal {

// The call for the tab being switched off does nothing. toggleIndex must be set before
// UpdateInviteInfo, which compares it with 1 to decide whether inviteRoot shows. While the user
// info is not loaded, the tab still changes its title and countdown, but inviteRoot is not
// switched on here.
void CashDialog::OnToggleInvite(bool isOn)
{
    if (!isOn)
        return;
    toggleIndex = 1;
    if (cashRoot != nullptr)
        cashRoot->SetActive(false);
    SetTitle("Invite Friends");
    const Pelmora* backend = Pelmora::Find();
    if (backend != nullptr && backend->UserInfoLoaded) {
        if (inviteRoot != nullptr)
            inviteRoot->SetActive(true);
        UpdateInviteInfo();
    }
    UpdateState();
}

// Fills the invite labels from the backend's user info. Without that info a visible dialog toasts
// and falls back to the cash tab.
void CashDialog::UpdateInviteInfo()
{
    const Pelmora* backend = Pelmora::Find();
    if (backend == nullptr || !backend->UserInfoLoaded) {
        // A hidden dialog keeps quiet; the next opening of the invite tab tells the player.
        if (!Object().ActiveSelf())
            return;
        Toast(ERROR_TEXT);
        if (toggleCash != nullptr)
            toggleCash->SetIsOn(true, false);
        // Called directly rather than left to the toggle, so the tab changes even when toggleCash
        // is null.
        OnToggleCash(true);
        return;
    }
    // A refresh while the cash tab is open fills the labels but keeps the invite pane hidden.
    if (inviteRoot != nullptr)
        inviteRoot->SetActive(toggleIndex == 1);
    const RespUserInfo& info = backend->UserInfo;
    if (inviteCode != nullptr)
        inviteCode->SetText(info.inviteCode);
    if (invitePath != nullptr)
        invitePath->SetText(info.inviteUrl);
    if (inviteCount != nullptr)
        inviteCount->SetText(std::to_string(info.inviteAmount));
    if (totalReward != nullptr)
        totalReward->SetText(std::to_string(info.inviteReward));
    if (invitorReward != nullptr)
        invitorReward->SetText(TrFormat("<size=30>Get <size=44>{0}</size></size>",
                                           CashText::AsFloat(info.inviteRewardAmount)));
    // An empty fromInviteCode means no inviter is recorded, so the entry field is offered.
    // Otherwise it is hidden and its reward text is left as it was.
    const bool askInvitor = info.fromInviteCode.empty();
    if (invitorField != nullptr)
        invitorField->SetActive(askInvitor);
    if (askInvitor && inputReward != nullptr)
        inputReward->SetText(TrFormat("Input rerral code to get {0} coins", CashText::AsFloat(info.fillInviteRewardAmount)));
}

void CashDialog::OnCopyCode()
{
    const Pelmora* backend = Pelmora::Find();
    DeviceHelper::CopyToClipboard(backend != nullptr ? backend->UserInfo.inviteCode : std::string());
    Toast("Copied to the clipboard");
}

void CashDialog::OnCopyUrl()
{
    const Pelmora* backend = Pelmora::Find();
    DeviceHelper::CopyToClipboard(backend != nullptr ? backend->UserInfo.inviteUrl : std::string());
    Toast("Copied to the clipboard");
}

void CashDialog::OnInviteFriend()
{
    if (Pelmora* backend = Pelmora::Find())
        backend->Share();
}

// Checks the typed code locally before anything is sent; each failed check toasts and returns.
void CashDialog::OnInputInvitor()
{
    // Ignores further taps while a code is being sent. BeginRequest below is handed this same flag
    // together with the button.
    if (mSendingInvitor)
        return;
    const std::string code = inputInvitor != nullptr ? inputInvitor->Text() : std::string();
    if (code.empty()) {
        Toast("Please input an invite code.");
        return;
    }
    Pelmora* backend = Pelmora::Find();
    // The empty code was refused above, so a player whose own code is still empty can't match here
    // by accident.
    if (backend != nullptr && code == backend->UserInfo.inviteCode) {
        Toast("You can't invite yourself.");
        return;
    }
    if (backend == nullptr || !backend->LoginCertify) {
        Toast(ERROR_TEXT);
        return;
    }
    // Both callbacks must call done to end the request. They capture only done, not this, and the
    // success path reaches the dialog through the pointer done returns, which is null when there
    // is no dialog to update.
    auto done = BeginRequest(&CashDialog::mSendingInvitor, &CashDialog::buttonInputInvitor);
    backend->InputInitor(
        code,
        [done] {
            Toast("Success!");
            if (CashDialog* dialog = done(); dialog != nullptr && dialog->invitorField != nullptr)
                dialog->invitorField->SetActive(false);
        },
        [done](const std::optional<ResponseError>&) {
            Toast(ERROR_TEXT);
            done();
        });
}

// Shows either the GET button or the time left. Without a backend the registration counts as now,
// so the full GET_DELAY is left and the button stays locked.
void CashDialog::UpdateState()
{
    const Pelmora* backend = Pelmora::Find();
    const DateTime registered = backend != nullptr ? backend->RegisterTime : TimeHelper::NowDate();
    const int sec = CashText::SecondsLeft(registered, TimeHelper::NowDate(), GET_DELAY);
    if (sec <= 0) {
        // Only the expired branch sets timer to -1; a running countdown leaves it untouched.
        timer = -1;
        if (buttonGet != nullptr)
            buttonGet->SetInteractable(true);
        if (textTime != nullptr)
            textTime->SetText(Tr("GET"));
        return;
    }
    if (buttonGet != nullptr)
        buttonGet->SetInteractable(false);
    if (textTime != nullptr)
        textTime->SetText(TimeHelper::SecondToTime(sec, true));
}

// Pays nothing itself; it makes the same switch to the cash tab as the fallback in
// UpdateInviteInfo.
void CashDialog::OnClickGet()
{
    // The reward of the invitations is paid out from the cash tab.
    if (toggleCash != nullptr)
        toggleCash->SetIsOn(true, false);
    OnToggleCash(true);
}

} // namespace Vornhal
