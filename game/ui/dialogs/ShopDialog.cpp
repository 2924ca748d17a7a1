/*
 * Builds one row for each entry of the level table on the first pop and keeps the rows for later
 * pops. After that the dialog only relays notices: a level update refreshes the whole list, a
 * purchase refreshes the row of the level it names. Prices and button states are worked out by the
 * rows themselves.
 */
#include "game/ui/dialogs/ShopDialog.h"

#include "engine/app/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollList.h"
#include "game/data/ConfigService.h"
#include "game/data/LevelData.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/ui/dialogs/DialogSteps.h"
#include "game/ui/dialogs/ShopItem.h"

#include <cstdint>
#include <string>

namespace Vornhal {

void ShopDialog::Register(engine::ComponentRegistry& registry)
{
    Dialog::Register<ShopDialog>(registry, "ShopDialog").Bind("itemTemplate", &ShopDialog::itemTemplate);
}

void ShopDialog::OnDialogCreated()
{
    Require<engine::ScrollList>("Frame/itemList");
    itemList = RequireChild("Frame/itemList/Content");
    if (NotificationCenter* notices = NotificationCenter::Instance()) {
        notices->On(NoticeEvent::LevelUpdate, {this, &ShopDialog::OnLevelUpdate});
        notices->On(NoticeEvent::BuyCar, {this, &ShopDialog::OnBuyCar});
    }
}

void ShopDialog::OnDestroyed()
{
    // Off gets the same object and method pairs as On; a handler left behind would point to a
    // destroyed dialog.
    if (NotificationCenter* notices = NotificationCenter::Instance()) {
        notices->Off(NoticeEvent::LevelUpdate, {this, &ShopDialog::OnLevelUpdate});
        notices->Off(NoticeEvent::BuyCar, {this, &ShopDialog::OnBuyCar});
    }
}

void ShopDialog::OnPop(const DialogArgs&)
{
    if (mRowsMade || itemList == nullptr)
        return;
    mRowsMade = true;
    const ConfigService* config = ConfigService::Instance();
    if (config == nullptr)
        return;
    const auto& rows = config->levelData.LevelProperties();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The check asks for a ShopItem on the made row, which is why the component is used below
        // without a null test.
        engine::GameObject* row = DialogSteps::MakeRow(App(), itemTemplate, *itemList, [](engine::GameObject& made) {
            return made.GetComponent<ShopItem>() != nullptr;
        });
        if (row == nullptr)
            return;
        auto* item = row->GetComponent<ShopItem>();
        row->SetName("ShopItem" + std::to_string(i));
        // The row keeps a pointer into the config's table, so that table must stay in place as
        // long as the rows exist.
        item->SetProperty(&rows[i]);
        items.push_back(item);
    }
}

void ShopDialog::OnLevelUpdate(const NoticeArgs&)
{
    // Any row may change with the player's level, since the lock, the price and the currency all
    // depend on level limits.
    for (ShopItem* item : items)
        item->UpdateProperty();
}

void ShopDialog::OnBuyCar(const NoticeArgs& args)
{
    // The level is the second argument: level 5 refreshes items[4]. A missing level, one below 1
    // or one beyond the rows made is ignored.
    const auto* n = NoticeArg<std::int32_t>(args, 1);
    // Row n - 1 shows level n; the top level's row refreshes too.
    if (n != nullptr && *n >= 1 && static_cast<std::size_t>(*n) <= items.size())
        items[static_cast<std::size_t>(*n - 1)]->UpdateProperty();
}

} // namespace Vornhal
