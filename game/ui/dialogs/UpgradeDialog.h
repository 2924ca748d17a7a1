#pragma once

#include "game/display/Dialog.h"

namespace engine {
class ComponentRegistry;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

// Offers to raise the car on a board place one level for a rewarded video. Popped with
// [place (int32)].
class UpgradeDialog : public Dialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    void OnClickJump();
    int Place() const { return place; }

protected:
    void OnDialogCreated() override;
    void OnPop(const DialogArgs& args) override;

private:
    engine::Image* iconLast = nullptr;
    engine::Image* iconNow = nullptr;
    engine::Label* levelLast = nullptr;
    engine::Label* levelNow = nullptr;
    int place = -1;
};

} // namespace Vornhal
