#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Button;
class ComponentRegistry;
class Label;
class TextInput;
} // namespace engine

namespace Vornhal {

// The settings panel's cloud-save lines, on a template of their own ("Prefabs/Settings/CloudRows"):
// when the progress last went up, a restore of the cloud save, a new recovery code (shown once:
// gone when the panel closes) and a code typed from another computer. A restore or a code asks
// first; the game then starts over on that progress, the one here kept aside. Type
// "CloudSaveRows".
class CloudSaveRows : public engine::Component {
public:
    static constexpr const char* Template = "Prefabs/Settings/CloudRows";
    static constexpr float Refresh = 0.5f; // seconds between status updates

    static void Register(engine::ComponentRegistry& registry);

    void OnClickRestore();
    void OnClickNewCode();
    void OnClickUseCode();
    // The status line as it reads now.
    static std::string StatusText();
    // "2026-12-24 10:00" for a time stamp of the game's clock.
    static std::string TimeText(std::int64_t unixSeconds);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame(float dt) override;

private:
    void ShowStatus();
    void Busy(bool busy);
    // After the cloud's answer: the rows, no longer busy, when they are still shown and it
    // brought no error (which is toasted); none otherwise.
    static CloudSaveRows* Answered(const engine::Handle<CloudSaveRows>& self, const std::optional<std::string>& error);

    engine::Label* textCloudStatus = nullptr;
    engine::Label* textRecoveryCode = nullptr;
    engine::Label* textCodeHint = nullptr;
    engine::Button* buttonRestoreCloud = nullptr;
    engine::Button* buttonNewCode = nullptr;
    engine::Button* buttonUseCode = nullptr;
    engine::TextInput* inputRecoveryCode = nullptr;
    float mRefresh = 0;
    bool mBusy = false;
};

} // namespace Vornhal
