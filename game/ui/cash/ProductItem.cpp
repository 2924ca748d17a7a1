/*
 * Shows one product and passes it to OnSelected when the buy button is tapped and the wallet
 * covers the price. Setting a product fills the labels and renews the picture's URL, while the
 * download waits until the row is live. No diamonds are taken here; that is left to whoever
 * handles OnSelected.
 */
#include "game/ui/cash/ProductItem.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/display/MessageManager.h"
#include "game/services/ItemService.h"

namespace Vornhal {

void ProductItem::Register(engine::ComponentRegistry& registry)
{
    registry.Register<ProductItem>("ProductItem");
}

void ProductItem::OnCreated()
{
    textName = Require<engine::Label>("textName");
    textPrice = Require<engine::Label>("textPrice");
    mPicture.emplace(Require<engine::Image>("iconProduct"));
    if (engine::GameObject* buy = FindChild("buttonBuy"))
        if (auto* button = buy->GetComponent<engine::Button>())
            button->AddClickListener([this] { OnClickBuy(); });
}

// Catches up on a picture whose product was set while the row was inactive.
void ProductItem::OnEnabled()
{
    if (mPicture)
        mPicture->Load(*this);
}

void ProductItem::SetProduct(const RespProduct& product)
{
    _product = product;
    if (textName != nullptr)
        textName->SetText(product.name);
    if (textPrice != nullptr)
        textPrice->SetText(std::to_string(product.cost));
    if (mPicture) {
        mPicture->SetUrl(product.img);
        if (IsLive())
            mPicture->Load(*this);
    }
}

void ProductItem::OnClickBuy()
{
    // Without a wallet the balance counts as 0, so only a product costing nothing goes through. A
    // balance equal to the price is enough.
    const ItemService* wallet = ItemService::Instance();
    const double diamonds = wallet != nullptr ? wallet->Diamonds() : 0;
    if (diamonds < static_cast<double>(_product.cost)) {
        if (MessageManager* messages = MessageManager::Instance())
            messages->PopMessage(NOT_ENOUGH);
        return;
    }
    if (OnSelected)
        OnSelected(_product);
}

} // namespace Vornhal
