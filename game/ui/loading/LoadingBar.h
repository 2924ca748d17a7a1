#pragma once

#include "engine/scene/Component.h"

namespace Vornhal {

// The loading scene's progress value (0..1), shown by the width of its "Fill" child. Stands in
// for a slider widget until the engine has one.
class LoadingBar : public engine::Component {
public:
    float Value() const { return mValue; }
    // Clamped to 0..1.
    void SetValue(float value);

    std::optional<std::string> DisplayedText() const override;

protected:
    void OnCreated() override;

private:
    void Refresh();

    float mValue = 0;
    engine::GameObject* mFill = nullptr;
};

} // namespace Vornhal
