#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace GameData {
class CarData;
}

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

// The view of one occupant of the board: a car (its picture, level badge, earnings pop-up, the
// track tint and the cancel button) or a gift box (its award icon and value; a click opens it).
// It follows the board's record of its place. Type "CarItem".
class CarItem : public engine::Component {
public:
    static constexpr float alphaSelected = 0.4f;
    static constexpr float alphaUnSelected = 1.f;

    static void Register(engine::ComponentRegistry& registry);

    // Shows this record (the board's own) and moves the view to its place.
    void UpdateData(const GameData::CarData& data);
    // Off the track: plain picture, no cancel button; on the track: tinted, with the button.
    void UpdateState();
    // The earnings pop-up of one EarnInterval (display only).
    void EarnMoney();

    bool Selected() const { return _selected; }
    void SetSelected(bool selected);
    const std::string& ShowSprite() const;

    void OnClickCancel();
    void OnClickBox();

    // The board's record of this view's place, or none.
    GameData::CarData* CarData() const;
    int Index() const { return mIndex; }
    bool IsBox() const { return mIsBox; }
    engine::GameObject* Center() const { return mCenter; }
    const std::string& EarnText() const;

    engine::Image* Show = nullptr;
    engine::Image* levelBg = nullptr;
    engine::Label* levelText = nullptr;
    engine::Label* earnValue = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* cancelButton = nullptr;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    engine::GameObject* mCenter = nullptr;
    engine::Button* mBoxButton = nullptr;
    int mIndex = -1;
    bool mIsBox = false;
    bool _selected = false;
};

} // namespace Vornhal
