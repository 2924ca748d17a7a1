/*
 * Runs the three cloud-save actions: restoring the newest save, making a recovery code and using
 * one typed in. Each asks for confirmation, marks the rows busy, hands the request to CloudSave
 * and comes back through Answered, which frees the buttons and filters out failures. Restoring and
 * using a code end in GameReload, which starts the game over on the chosen save. Callbacks hold a
 * handle instead of `this`, because the rows may be destroyed before the answer arrives.
 */
#include "game/ui/main/CloudSaveRows.h"

#include "engine/app/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "game/backend/CloudSave.h"
#include "game/backend/Pelmora.h"
#include "game/data/Texts.h"
#include "game/display/MessageManager.h"
#include "game/foundation/TimeHelper.h"
#include "game/ui/loading/GameReload.h"

namespace Vornhal {

namespace {

constexpr const char* kCodeHint = "Write it down: it is shown only once.";
constexpr const char* kNoCode = "One code moves this game to another computer.";

void Toast(const std::string& text)
{
    if (MessageManager* messages = MessageManager::Instance())
        messages->PopMessage(text);
}

// Without a message manager the action is dropped, so nothing goes ahead unconfirmed.
void Confirm(const std::string& text, const std::string& button, std::function<void()> action)
{
    if (MessageManager* messages = MessageManager::Instance())
        messages->PopConfirm(text, button, std::move(action));
}

} // namespace

void CloudSaveRows::Register(engine::ComponentRegistry& registry)
{
    registry.Register<CloudSaveRows>("CloudSaveRows");
}

void CloudSaveRows::OnCreated()
{
    textCloudStatus = Require<engine::Label>("Cloud/textCloudStatus");
    textRecoveryCode = Require<engine::Label>("Code/textRecoveryCode");
    textCodeHint = Require<engine::Label>("Code/textCodeHint");
    buttonRestoreCloud = Require<engine::Button>("Cloud/buttonRestoreCloud");
    buttonNewCode = Require<engine::Button>("Code/buttonNewCode");
    buttonUseCode = Require<engine::Button>("UseCode/buttonUseCode");
    inputRecoveryCode = Require<engine::TextInput>("UseCode/inputRecoveryCode");
    if (buttonRestoreCloud != nullptr)
        buttonRestoreCloud->AddClickListener([this] { OnClickRestore(); });
    if (buttonNewCode != nullptr)
        buttonNewCode->AddClickListener([this] { OnClickNewCode(); });
    if (buttonUseCode != nullptr)
        buttonUseCode->AddClickListener([this] { OnClickUseCode(); });
}

void CloudSaveRows::OnEnabled()
{
    // At zero the next frame renews the status again and starts the regular countdown.
    mRefresh = 0;
    ShowStatus();
}

void CloudSaveRows::OnDisabled()
{
    // A code is shown once: closing the panel takes it away for good.
    if (textRecoveryCode != nullptr)
        textRecoveryCode->SetText("");
    if (textCodeHint != nullptr)
        textCodeHint->SetText(Tr(kNoCode));
    if (inputRecoveryCode != nullptr)
        inputRecoveryCode->SetText("", false);
}

void CloudSaveRows::OnFrame(float dt)
{
    mRefresh -= dt;
    if (mRefresh <= 0) {
        mRefresh = Refresh;
        ShowStatus();
    }
}

std::string CloudSaveRows::TimeText(std::int64_t unixSeconds)
{
    const std::string text = TimeHelper::GetUnixDateTime(unixSeconds).ToText();
    // A text ending in 12:34:56 comes out ending in 12:34; one shorter than three characters is
    // returned whole.
    return text.substr(0, text.size() >= 3 ? text.size() - 3 : text.size()); // without the seconds
}

// The first condition that holds gives the text, so a newer save in the cloud hides a running
// upload. An upload time of 0 stands for none made yet.
std::string CloudSaveRows::StatusText()
{
    const Pelmora* client = Pelmora::Find();
    const CloudSave* cloud = CloudSave::IsDisposed() ? nullptr : CloudSave::Instance();
    if (client == nullptr || !client->Online() || cloud == nullptr)
        return Tr("Offline: kept on this computer only.");
    if (!cloud->Connected())
        return Tr("Not signed in: nothing is uploaded.");
    if (cloud->NewerInCloud())
        return Tr("The cloud has a newer save.");
    if (cloud->Uploading())
        return Tr("Uploading...");
    if (cloud->LastUploadAt() == 0)
        return Tr("Not uploaded yet.");
    return TrFormat("Last upload: {0}", TimeText(cloud->LastUploadAt()));
}

// Also sets which buttons can be pressed, so a login gained or lost while the panel is open shows
// at the next refresh.
void CloudSaveRows::ShowStatus()
{
    if (textCloudStatus != nullptr)
        textCloudStatus->SetText(StatusText());
    const CloudSave* cloud = CloudSave::IsDisposed() ? nullptr : CloudSave::Instance();
    const bool connected = cloud != nullptr && cloud->Connected();
    const Pelmora* client = Pelmora::Find();
    for (engine::Button* button : {buttonRestoreCloud, buttonNewCode})
        if (button != nullptr)
            button->SetInteractable(connected && !mBusy);
    // Using a code needs only a client that is online, not a signed-in cloud save as the two
    // buttons above do.
    if (buttonUseCode != nullptr)
        buttonUseCode->SetInteractable(client != nullptr && client->Online() && !mBusy);
}

void CloudSaveRows::Busy(bool busy)
{
    // The buttons are updated at once rather than at the next refresh, which would leave time for
    // a second click.
    mBusy = busy;
    ShowStatus();
}

// Common end of every request. Null tells the caller to stop: either the rows are gone, and then
// the error is not shown, or the request failed and its error has been toasted.
CloudSaveRows* CloudSaveRows::Answered(const engine::Handle<CloudSaveRows>& self,
                                       const std::optional<std::string>& error)
{
    CloudSaveRows* rows = self.Get();
    if (rows == nullptr)
        return nullptr;
    // Cleared before the error is looked at, so a failed request leaves the buttons usable too.
    rows->Busy(false);
    if (error) {
        Toast(*error);
        return nullptr;
    }
    return rows;
}

// Works in two requests with the confirmation between them. The first refreshes what is known of
// the cloud, the second prepares the restore, and only its success starts the game over.
void CloudSaveRows::OnClickRestore()
{
    CloudSave* cloud = CloudSave::Instance();
    if (cloud == nullptr || mBusy)
        return;
    Busy(true);
    engine::Handle<CloudSaveRows> self(this);
    // Asked before the confirmation because the question names the time of the newest save.
    cloud->Refresh([self, cloud](const std::optional<std::string>& error) {
        if (Answered(self, error) == nullptr)
            return;
        // A refresh can succeed and still find no save, which is told apart from an error here.
        if (!cloud->Newest()) {
            Toast(CloudSave::NO_SAVE);
            return;
        }
        Confirm(TrFormat("Replace this game with the cloud save of {0}? This game is kept aside.",
                         TimeText(cloud->Newest()->savedAt)),
                "Restore", [self, cloud] {
                    // Answered cleared the busy mark before the question was shown, so declining
                    // needs no cleanup and accepting has to set it again.
                    if (CloudSaveRows* live = self.Get())
                        live->Busy(true);
                    cloud->PrepareRestore([self](const std::optional<std::string>& failure) {
                        if (CloudSaveRows* live = Answered(self, failure))
                            GameReload::Run(live->App());
                    });
                });
    });
}

// Confirms before any request, as a new code makes the earlier one useless. The rows turn busy
// only once the player accepts.
void CloudSaveRows::OnClickNewCode()
{
    CloudSave* cloud = CloudSave::Instance();
    if (cloud == nullptr || mBusy)
        return;
    engine::Handle<CloudSaveRows> self(this);
    Confirm("Make a new recovery code? A code made before stops working.", "New code", [self, cloud] {
        if (CloudSaveRows* rows = self.Get())
            rows->Busy(true);
        cloud->NewRecoveryCode([self](const std::string& code, const std::string& error) {
            // This callback reports success as an empty error string, while Answered expects no
            // value at all, so the one is turned into the other.
            CloudSaveRows* rows = Answered(self, error.empty() ? std::nullopt : std::optional<std::string>(error));
            if (rows == nullptr)
                return;
            // The code is kept only in this label, which OnDisabled empties.
            if (rows->textRecoveryCode != nullptr)
                rows->textRecoveryCode->SetText(code);
            if (rows->textCodeHint != nullptr)
                rows->textCodeHint->SetText(Tr(kCodeHint));
        });
    });
}

void CloudSaveRows::OnClickUseCode()
{
    CloudSave* cloud = CloudSave::Instance();
    if (cloud == nullptr || mBusy || inputRecoveryCode == nullptr)
        return;
    // A copy taken now goes into the callback, so the code that is sent is the one typed at the
    // click, even if the field is changed or emptied while the question is open.
    const std::string typed = inputRecoveryCode->Text();
    if (typed.empty()) {
        Toast("Type the recovery code of your other computer first.");
        return;
    }
    engine::Handle<CloudSaveRows> self(this);
    Confirm("Replace this game with the one of that code? This game is kept aside.", "Use code", [self, cloud, typed] {
        if (CloudSaveRows* rows = self.Get())
            rows->Busy(true);
        cloud->PrepareRecovery(typed, [self](const std::optional<std::string>& error) {
            // On failure the typed code stays in the field, so the player can correct it and try
            // again.
            CloudSaveRows* rows = Answered(self, error);
            if (rows == nullptr)
                return;
            if (rows->inputRecoveryCode != nullptr)
                rows->inputRecoveryCode->SetText("", false);
            GameReload::Run(rows->App());
        });
    });
}

} // namespace Vornhal
