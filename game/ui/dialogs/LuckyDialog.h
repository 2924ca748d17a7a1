#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Geometry.h"
#include "game/data/Types.h"
#include "game/display/Dialog.h"
#include "game/foundation/NoticeHandler.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Label;
} // namespace engine

namespace Vornhal {

class LuckyItem;
struct LotteryProperty;

enum class LotteryState : int { Idle = 0, Accelerate = 1, Waiting = 2, Reward = 3 };

// The lucky wheel: the prizes as a strip that scrolls endlessly behind a pointer at the middle
// of the list. A spin runs the strip fast for at least ACCELERATE_TIME, stops it with the drawn
// prize exactly under the pointer, pauses WAITING_TIME, credits the prize (the reward dialog
// offers to double it) and scrolls slowly again once that dialog has closed ("HideReward").
// The day's free spins, then video spins, then only diamond spins (GameConfig).
//
// The strip (content of `lotteryList`) reads N-2, N-1, 0, 1, …, N-1, 0, 1 so that it repeats
// seamlessly; tiles are named LuckyItem0 … by strip position. Type "LuckyDialog"; properties
// lotteryItem (the tile's template) and spaceWidth (units between tiles).
class LuckyDialog : public Dialog {
public:
    static constexpr float V0 = 100;             // idle speed, units a second
    static constexpr float Vmax = 2000;          // spin speed
    static constexpr float ACCELERATE_TIME = 1.5f; // seconds, the shortest spin
    static constexpr float WAITING_TIME = 0.5f;  // seconds between the stop and the prize
    static constexpr const char* COST_SOURCE = "Cost_Lottery";

    static void Register(engine::ComponentRegistry& registry);

    void OnClickFree();
    void OnClickDiamond();
    void OnHideReward(const NoticeArgs& args);
    // Closing is refused while a spin runs, so that its prize is always credited.
    void Hide() override;

    // The strip position that puts prize slot `index` under the pointer.
    float GetTargetPointer(int index) const;
    void UpdateState();

    LotteryState CurrentState() const { return currentState; }
    float ScrollSpeed() const { return scrollSpeed; }
    float StripX() const;
    float OriginX() const { return originPoint.x; }
    float NormalWidth() const { return normalWidth; }
    float TargetPointer() const { return targetPointer; }
    const LotteryProperty* CurrentProperty() const { return currentProperty; }
    const std::vector<LuckyItem*>& Items() const { return luckyItems; }
    bool Spinning() const { return mSpinning; }
    // The driver's view of the wheel.
    nlohmann::json State() const;

    std::string lotteryItem = "Prefabs/Dialogs/LuckyItem";
    float spaceWidth = 20;

protected:
    void OnDialogCreated() override;
    void OnInit(const DialogArgs& args) override;
    void OnPop(const DialogArgs& args) override;
    void OnFrame(float dt) override;
    void OnDestroyed() override;

private:
    void BuildStrip();
    LuckyItem* AddTile(const LotteryProperty& row);
    bool CanSpin() const;
    void StartSpin(LotteryType type);
    engine::Routine Spin(LotteryType type);
    void SetStripX(float x);
    void MoveAndWrap(float dt);

    engine::Button* buttonFree = nullptr;
    engine::GameObject* iconVideo = nullptr;
    engine::GameObject* textFree = nullptr;
    engine::GameObject* touchMask = nullptr;
    engine::Label* costDiamond = nullptr;
    engine::Label* textRest = nullptr;
    engine::GameObject* lotteryList = nullptr;
    engine::GameObject* content = nullptr;

    float accelerateCount = 0;
    float waitingCount = 0;
    float scrollSpeed = V0;
    float normalWidth = 0;
    float itemWidth = 0;
    float targetPointer = 0;
    float listWidth = 0;
    float scrollTemp = 0;
    engine::Vec2 originPoint{};
    const LotteryProperty* currentProperty = nullptr;
    std::vector<LuckyItem*> luckyItems;
    LotteryState currentState = LotteryState::Idle;
    bool mSpinning = false;
};

} // namespace Vornhal
