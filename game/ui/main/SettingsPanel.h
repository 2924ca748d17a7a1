#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/data/Types.h"

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Label;
class Slider;
class Toggle;
} // namespace engine

namespace Vornhal {

class RecommendPlace;

// The main screen's settings panel: the language (English or Chinese, kept; the main screen is
// built again in the new language), the music and effect switches and volumes (kept by the sound
// service), the coins, the backend's state and address, a cross-promotion entry once the backend
// sent one, where the data folder is, the version and the licences of the parts the game uses.
// The gear button opens it; its close button, a tap beside it and the back key close it.
class SettingsPanel : public engine::Component {
public:
    static constexpr const char* PromotionTemplate = "Prefabs/Common/RecommendPlace";
    static constexpr const char* LicencesFile = "Legal/Licences";
    static constexpr float BackendRefresh = 0.5f;

    void Open();
    void Close();
    bool IsOpen() const;
    // Chooses the language: stored, then the main screen is loaded again with this panel open.
    void SetLanguage(LanguageCode code);
    void OnClickLicences();
    // Opens the panel when it asked for the language that the screen was built again in.
    void OpenAfterLanguageChange();

    // The driver's "settings" state.
    nlohmann::json State() const;

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;

private:
    void ShowSwitches();
    void ShowBackend();
    void ShowPromotion();

    engine::Toggle* toggleMusic = nullptr;
    engine::Toggle* toggleSound = nullptr;
    engine::Slider* sliderMusic = nullptr;
    engine::Slider* sliderSound = nullptr;
    engine::Toggle* toggleEnglish = nullptr;
    engine::Toggle* toggleChinese = nullptr;
    engine::Label* textVersion = nullptr;
    engine::Label* textDataFolder = nullptr;
    engine::Label* textBackend = nullptr;
    engine::GameObject* promotion = nullptr;
    engine::GameObject* placeRoot = nullptr;
    engine::Handle<RecommendPlace> mPlace;
    bool mShowing = false; // the switches are being set from the stored values
    float mBackendTimer = 0;
};

} // namespace Vornhal
