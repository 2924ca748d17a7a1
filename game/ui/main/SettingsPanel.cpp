/*
 * Ties a panel's two switches, two text lines and closing buttons to the audio service and the
 * preference store. Listeners are attached once, at creation. Each Open copies the service's state
 * into the switches and fills in the folder before the object becomes active, and from then on a
 * flipped switch goes straight to AudioManager.
 */
#include "game/ui/main/SettingsPanel.h"

#include "engine/app/Application.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/BackKey.h"
#include "game/ui/framework/DialogManager.h"
#include "game/ui/framework/MessageManager.h"

namespace Vornhal {

void SettingsPanel::OnCreated()
{
    toggleMusic = Require<engine::Toggle>("Panel/Music/toggleMusic");
    toggleSound = Require<engine::Toggle>("Panel/Sound/toggleSound");
    textVersion = Require<engine::Label>("Panel/textVersion");
    textDataFolder = Require<engine::Label>("Panel/textDataFolder");
    if (toggleMusic != nullptr)
        toggleMusic->AddChangeListener([](bool on) {
            // The service is looked up at each flip instead of being kept, so a flip while there
            // is no service does nothing.
            if (AudioManager* audio = AudioManager::Instance())
                audio->ToggleBgm(on, true);
        });
    if (toggleSound != nullptr)
        toggleSound->AddChangeListener([](bool on) {
            if (AudioManager* audio = AudioManager::Instance())
                audio->ToggleSFX(on);
        });
    for (const char* path : {"Panel/buttonClose", "Backdrop"})
        if (auto* button = Require<engine::Button>(path))
            button->AddClickListener([this] { Close(); });
    if (textVersion != nullptr)
        textVersion->SetText(std::string("Version ") + PARKFUSE_VERSION);
}

void SettingsPanel::Open()
{
    ShowSwitches();
    if (textDataFolder != nullptr)
        textDataFolder->SetText(App().Prefs().File().parent_path().string());
    // Activation comes last, so the panel never appears with the switch positions of an earlier
    // opening.
    Object().SetActive(true);
}

void SettingsPanel::Close()
{
    Object().SetActive(false);
}

bool SettingsPanel::IsOpen() const
{
    return Object().ActiveInHierarchy();
}

void SettingsPanel::ShowSwitches()
{
    const AudioManager* audio = AudioManager::Instance();
    // Without the audio service the switches keep whatever position they had.
    if (audio == nullptr)
        return;
    if (toggleMusic != nullptr)
        toggleMusic->SetIsOn(audio->IsBgmOn(), false);
    if (toggleSound != nullptr)
        toggleSound->SetIsOn(audio->IsSFXOn(), false);
}

void SettingsPanel::OnFrame(float)
{
    // Only what lies above the panel takes the back key first.
    if (!BackKey::Pressed(App()))
        return;
    const DialogManager* dialogs = DialogManager::Find();
    const MessageManager* messages = MessageManager::Find();
    if ((dialogs != nullptr && !dialogs->ShowingDialogs().empty()) || (messages != nullptr && messages->ConfirmShowing()))
        return;
    // Pressed only gates the checks above; the panel closes only when Take returns true, and while
    // a dialog or confirm box shows, Take is not called here at all.
    if (BackKey::Take(App()))
        Close();
}

} // namespace Vornhal
