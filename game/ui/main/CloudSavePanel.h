#pragma once

#include "engine/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// The panel of the cloud-save lines (CloudSaveRows), over the settings panel it belongs to:
// opened from the settings panel's cloud line or a fresh game's offer; its close button, a tap
// beside it and the back key close it (and leave the settings panel open). Type
// "CloudSavePanel", on "Prefabs/Settings/CloudPanel".
class CloudSavePanel : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    void Open();
    void Close();
    bool IsOpen() const;

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;
};

// The settings panel's cloud-save line: the status of the last upload and the button that opens
// the cloud-save panel beside it. Type "CloudSaveEntry", on "Prefabs/Settings/CloudEntry".
class CloudSaveEntry : public engine::Component {
public:
    static constexpr float Refresh = 0.5f; // seconds between status updates

    static void Register(engine::ComponentRegistry& registry);

    // The cloud-save panel of the settings panel this line is in; none outside one.
    CloudSavePanel* Panel() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame(float dt) override;

private:
    void ShowStatus();

    float mRefresh = 0;
};

} // namespace Vornhal
