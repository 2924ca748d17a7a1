/*
 * Shows the player's settings and applies changes as they are made. Open fills the controls from
 * the stored state and then activates the panel; while it is up, OnFrame keeps it on top, renews
 * the backend line and handles the back key. Audio changes go straight to AudioManager, and
 * mShowing tells the panel's own writes from the player's. A new language reloads the scene, and a
 * flag outside the class carries the wish to reopen across that reload.
 */
#include "game/ui/main/SettingsPanel.h"

#include "engine/app/Application.h"
#include "engine/prefs/PrefStore.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/backend/DeviceHelper.h"
#include "game/backend/Pelmora.h"
#include "game/backend/RecommendPlace.h"
#include "game/board/ScreenLayer.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageChoice.h"
#include "game/data/Texts.h"
#include "game/display/BackKey.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/main/BackendWatch.h"
#include "game/ui/main/CloudSavePanel.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace Vornhal {

namespace {

// The panel that asked for a new language opens again in the screen built in it.
bool gOpenAfterLoad = false;

} // namespace

void SettingsPanel::OnCreated()
{
    toggleMusic = Require<engine::Toggle>("Panel/Music/toggleMusic");
    toggleSound = Require<engine::Toggle>("Panel/Sound/toggleSound");
    sliderMusic = Require<engine::Slider>("Panel/Music/sliderMusic");
    sliderSound = Require<engine::Slider>("Panel/Sound/sliderSound");
    toggleEnglish = Require<engine::Toggle>("Panel/Language/Choice/toggleEnglish");
    toggleChinese = Require<engine::Toggle>("Panel/Language/Choice/toggleChinese");
    textVersion = Require<engine::Label>("Panel/Footer/textVersion");
    textDataFolder = Require<engine::Label>("Panel/Folder/textDataFolder");
    textBackend = Require<engine::Label>("Panel/Backend/textBackend");
    promotion = RequireChild("Panel/Promotion");
    placeRoot = RequireChild("Panel/Promotion/placeRoot");
    if (toggleMusic != nullptr)
        toggleMusic->AddChangeListener([this](bool on) {
            // mShowing is true while ShowSwitches fills the controls, so a value being displayed
            // is not sent back as if the player had chosen it. The listeners below use the same
            // guard.
            if (AudioManager* audio = AudioManager::Instance(); audio != nullptr && !mShowing)
                audio->ToggleBgm(on, true);
        });
    if (toggleSound != nullptr)
        toggleSound->AddChangeListener([this](bool on) {
            if (AudioManager* audio = AudioManager::Instance(); audio != nullptr && !mShowing)
                audio->ToggleSFX(on);
        });
    if (sliderMusic != nullptr)
        sliderMusic->AddChangeListener([this](float value) {
            if (AudioManager* audio = AudioManager::Instance(); audio != nullptr && !mShowing)
                audio->SetMusicVolume(value);
        });
    if (sliderSound != nullptr)
        sliderSound->AddChangeListener([this](float value) {
            if (AudioManager* audio = AudioManager::Instance(); audio != nullptr && !mShowing)
                audio->SetEffectsVolume(value);
        });
    if (toggleEnglish != nullptr)
        toggleEnglish->AddChangeListener([this](bool on) {
            // Only the toggle going on acts. The other one going off in the same switch is
            // ignored, so the language is set once.
            if (on && !mShowing)
                SetLanguage(LanguageCode::English);
        });
    if (toggleChinese != nullptr)
        toggleChinese->AddChangeListener([this](bool on) {
            if (on && !mShowing)
                SetLanguage(LanguageCode::Chinese);
        });
    for (const char* path : {"Panel/buttonClose", "Backdrop"})
        if (auto* button = Require<engine::Button>(path))
            button->AddClickListener([this] { Close(); });
    if (auto* button = Require<engine::Button>("Panel/Footer/buttonLicences"))
        button->AddClickListener([this] { OnClickLicences(); });
    if (textVersion != nullptr)
        textVersion->SetText(TrFormat("Version {0}", PARKFUSE_VERSION));
    // Stays hidden until ShowPromotion has a list to show.
    if (promotion != nullptr)
        promotion->SetActive(false);
}

void SettingsPanel::OpenAfterLanguageChange()
{
    // Cleared before opening, so one language change reopens the panel once and a later load of
    // the scene leaves it closed.
    if (gOpenAfterLoad) {
        gOpenAfterLoad = false;
        Open();
    }
}

// The switches, the folder and the backend line are filled before the panel is activated, so a
// closed panel does not come up with old values. The promotion follows the activation, because its
// entries count as shown from when they are made.
void SettingsPanel::Open()
{
    ShowSwitches();
    if (textDataFolder != nullptr)
        textDataFolder->SetText(App().Prefs().File().parent_path().string());
    ShowBackend();
    Object().SetActive(true);
    ShowPromotion();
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
    // Every path out of this method has to reset the flag at the end; left set, it would make the
    // listeners ignore the player.
    mShowing = true;
    if (const AudioManager* audio = AudioManager::Instance()) {
        if (toggleMusic != nullptr)
            toggleMusic->SetIsOn(audio->IsBgmOn(), false);
        if (toggleSound != nullptr)
            toggleSound->SetIsOn(audio->IsSFXOn(), false);
        if (sliderMusic != nullptr)
            sliderMusic->SetValue(audio->MusicVolume(), false);
        if (sliderSound != nullptr)
            sliderSound->SetValue(audio->EffectsVolume(), false);
    }
    // Any language other than Chinese shows as English, so exactly one of the two is meant to be
    // on.
    const bool chinese = GameConfig::Instance().Language == LanguageCode::Chinese;
    if (toggleEnglish != nullptr)
        toggleEnglish->SetIsOn(!chinese, false);
    if (toggleChinese != nullptr)
        toggleChinese->SetIsOn(chinese, false);
    mShowing = false;
}

void SettingsPanel::ShowBackend()
{
    // Restarting the countdown here serves both callers: after Open, too, the next update is a
    // full interval away.
    mBackendTimer = BackendRefresh;
    if (textBackend != nullptr)
        textBackend->SetText(BackendWatch::Describe(Pelmora::Find()));
}

void SettingsPanel::ShowPromotion()
{
    // Made on the first opening, so that an entry counts as shown only once the player can see it.
    if (!mPlace && placeRoot != nullptr) {
        // Made once and kept in mPlace. If nothing could be made, mPlace stays empty and the next
        // call tries again.
        const auto made = App().Templates().Instantiate(PromotionTemplate, placeRoot);
        if (made.root != nullptr)
            mPlace = made.root->GetComponent<RecommendPlace>();
    }
    const RecommendPlace* place = mPlace.Get();
    // The list may not be there yet on the first call. OnFrame calls this method again while the
    // block is hidden, so it appears once a list exists.
    if (promotion != nullptr)
        promotion->SetActive(place != nullptr && place->RecommendList() != nullptr);
}

void SettingsPanel::SetLanguage(LanguageCode code)
{
    GameConfig& config = GameConfig::Instance();
    // Choosing the present language must not reload the scene.
    if (config.Language == code)
        return;
    spdlog::info("Language: {}", EnumName(code));
    // Language, stored choice and flag are all set before the reload: the new screen reads its
    // language from the configuration, and its MainScene asks for the flag in OnStart.
    config.Language = code;
    LanguageChoice::Store(App().Prefs(), code);
    gOpenAfterLoad = true;
    App().Scenes().LoadScene(App().Scenes().ActiveScene());
}

void SettingsPanel::OnClickLicences()
{
    const auto file = App().Resources().FindFile(LicencesFile, {".txt"});
    if (!file) {
        spdlog::warn("The licences file {}.txt is missing from the assets", LicencesFile);
        return;
    }
    // If the file cannot be opened, the player is told where it lies instead.
    if (!DeviceHelper::OpenLocalFile(*file))
        if (MessageManager* messages = MessageManager::Instance())
            messages->PopMessage(TrFormat("The licence texts are in {0}", file->string()));
}

void SettingsPanel::OnFrame(float dt)
{
    // Above everything of the scene, also what lifts itself later (a fresh game opens the panel
    // over the first tutorial's mask, and again once the screen is built in another language).
    const engine::GameObject* parent = Object().Parent();
    // The last child counts as the topmost one, so the panel is lifted only when something else
    // has taken that place. The panel is itself a child of this parent, so the index is never
    // below 0.
    if (parent != nullptr && &parent->Child(parent->ChildCount() - 1) != &Object())
        ScreenLayer::LiftAboveScene(Object());
    mBackendTimer -= dt;
    if (mBackendTimer <= 0)
        ShowBackend();
    if (promotion != nullptr && !promotion->ActiveSelf())
        ShowPromotion();
    // Only what lies above the panel takes the back key first.
    if (!BackKey::Pressed(App()))
        return;
    const DialogManager* dialogs = DialogManager::Find();
    const MessageManager* messages = MessageManager::Find();
    if ((dialogs != nullptr && !dialogs->ShowingDialogs().empty()) || (messages != nullptr && messages->ConfirmShowing()))
        return;
    // The cloud-save panel over this one closes first.
    if (const auto* cloud = Object().GetComponentInChildren<CloudSavePanel>(); cloud != nullptr && cloud->IsOpen())
        return;
    if (BackKey::Take(App()))
        Close();
}

// A snapshot of the panel as plain values. Without an AudioManager both volumes read 1, and
// "promotion" is true only when there is a list and its block is active along with all its
// parents, so it is false while the panel is closed.
nlohmann::json SettingsPanel::State() const
{
    const AudioManager* audio = AudioManager::Instance();
    const RecommendPlace* place = mPlace.Get();
    const Pelmora* backend = Pelmora::Find();
    return {{"open", IsOpen()},
            {"language", EnumName(GameConfig::Instance().Language)},
            {"musicVolume", audio != nullptr ? audio->MusicVolume() : 1.f},
            {"effectsVolume", audio != nullptr ? audio->EffectsVolume() : 1.f},
            {"backendState", BackendWatch::StateName(BackendWatch::StateOf(backend))},
            {"backend", textBackend != nullptr ? textBackend->Text() : std::string()},
            {"promotion", place != nullptr && place->RecommendList() != nullptr && promotion != nullptr &&
                              promotion->ActiveInHierarchy()}};
}

} // namespace Vornhal
