#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

#include <array>

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

// A plain view of the board: the places Place0 … Place11 with their occupants as text, the
// quick-buy button, the track and the recycle area as drop targets. A drag from a place holding
// a car that is not on the track asks PlayService.CheckMove where it was released; a tap on a box
// opens it, a tap on a car on the track takes it off. Type "BoardController".
class BoardController : public engine::Component, public engine::PointerHandler {
public:
    static constexpr int PLACE_COUNT = 12;

    static void Register(engine::ComponentRegistry& registry);

    // The drop target under a point (reference units): a place index, PlayService::TRACK,
    // PlayService::RECYCLE or PlayService::NO_PLACE.
    int DropTargetAt(engine::Vec2 point) const;

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerClick(const engine::PointerEvent& e) override;
    // A copy of the dragged car follows the pointer.
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;
    void OnPointerCancel() override { EndDrag(); }

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnLateFrame(float dt) override;

private:
    void OnClickBuy();
    // Hides the dragged copy; the source of the drag, or -1.
    int EndDrag();
    void Refresh();

    std::array<engine::GameObject*, PLACE_COUNT> mPlaces{};
    std::array<engine::Label*, PLACE_COUNT> mTexts{};
    std::array<engine::Image*, PLACE_COUNT> mImages{};
    engine::GameObject* mTrack = nullptr;
    engine::GameObject* mRecycle = nullptr;
    engine::Button* buttonBuy = nullptr;
    engine::Label* mBuyText = nullptr;
    engine::GameObject* dragGhost = nullptr;
    engine::Label* mGhostText = nullptr;
    int mDragSource = -1;
};

} // namespace Vornhal
