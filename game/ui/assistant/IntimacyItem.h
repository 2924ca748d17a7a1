#pragma once

#include "engine/scene/Component.h"

#include <functional>

namespace engine {
class Button;
class ComponentRegistry;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

struct AssistantReward;

// One intimacy reward of the selected assistant: coins, diamonds or a skin, locked until the
// assistant's intimacy reaches its threshold, then collected once (money) or worn (skin).
// Type "IntimacyItem".
class IntimacyItem : public engine::Component {
public:
    static constexpr engine::Color GetColor{0x79, 0x48, 0x05, 255};
    static constexpr engine::Color DoneColor{0xD7, 0xD7, 0xD7, 255};

    static void Register(engine::ComponentRegistry& registry);

    // The row's reward (a row of the assistant table, which outlives the row); shows it.
    const AssistantReward* Reward() const { return _Reward; }
    void SetReward(const AssistantReward& reward);

    void UpdateState();
    void OnClickGet();
    bool IsSkin() const;
    // A money reward that has been collected (skins never are).
    bool IsCollected() const;

    // After a skin was put on, and after a money reward was collected.
    std::function<void()> OnDressed;
    std::function<void()> OnRewarded;

protected:
    void OnCreated() override;

private:
    engine::Image* spriteMoney = nullptr;
    engine::Image* spriteShow = nullptr;
    engine::Label* textAmount = nullptr;
    engine::Label* textIntimacy = nullptr;
    engine::Label* textGet = nullptr;
    engine::Button* buttonGet = nullptr;
    const AssistantReward* _Reward = nullptr;
};

} // namespace Vornhal
