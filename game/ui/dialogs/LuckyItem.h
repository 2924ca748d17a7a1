#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

struct LotteryProperty;

// One prize tile of the lucky wheel's strip: the background of its money type, the money's
// icon and the amount. Type "LuckyItem"; property bgList, the background sprites by money type
// (element type - 1).
class LuckyItem : public engine::Component {
public:
    // Amounts from here on are shown in the short money format.
    static constexpr std::int64_t SHORT_FORMAT_FROM = 100000000;

    static void Register(engine::ComponentRegistry& registry);

    // The amount as a tile shows it: a plain integer below SHORT_FORMAT_FROM, else the money format.
    static std::string AmountText(std::int64_t reward);

    const LotteryProperty* Property() const { return _Property; }
    void SetProperty(const LotteryProperty* property);
    // The amount again, with the lottery scale of the player's level now.
    void UpdateReward();

    std::vector<std::string> bgList;

protected:
    void OnCreated() override;

private:
    engine::Image* icon = nullptr;
    engine::Image* bg = nullptr;
    engine::Label* amount = nullptr;
    const LotteryProperty* _Property = nullptr;
};

} // namespace Vornhal
