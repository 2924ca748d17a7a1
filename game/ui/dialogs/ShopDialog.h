#pragma once

#include "game/display/Dialog.h"
#include "game/foundation/NoticeHandler.h"

#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class GameObject;
} // namespace engine

namespace Vornhal {

class ShopItem;

// The list of every car level with its earnings and price; each row buys a car of its level.
// The rows are made on the first pop (one ShopItem a row of the level table, in table order,
// named ShopItem0 …) and follow "LevelUpdate" and "BuyCar" from then on. Type "ShopDialog";
// property itemTemplate, the row's view template.
class ShopDialog : public Dialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    void OnLevelUpdate(const NoticeArgs& args);
    void OnBuyCar(const NoticeArgs& args);
    const std::vector<ShopItem*>& Items() const { return items; }

    std::string itemTemplate = "Prefabs/Dialogs/ShopItem";

protected:
    void OnDialogCreated() override;
    void OnPop(const DialogArgs& args) override;
    void OnDestroyed() override;

private:
    engine::GameObject* itemList = nullptr;
    std::vector<ShopItem*> items;
    bool mRowsMade = false;
};

} // namespace Vornhal
