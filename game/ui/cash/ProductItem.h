#pragma once

#include "engine/scene/Component.h"
#include "game/backend/PelmoraRecords.h"
#include "game/ui/cash/RowPicture.h"

#include <functional>
#include <optional>

namespace engine {
class ComponentRegistry;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

// One cash-out product: name, price in diamonds and picture (downloaded once the row is active).
// A list row has a "buttonBuy" that asks OnSelected for the product when the wallet can pay it;
// the chosen-product view in the withdrawal form has none.
// Type "ProductItem"; children "textName", "textPrice" (Labels), "iconProduct" (Image),
// optional "buttonBuy" (Button).
class ProductItem : public engine::Component {
public:
    static constexpr const char* NOT_ENOUGH = "Diamonds are not enought.";

    static void Register(engine::ComponentRegistry& registry);

    std::function<void(const RespProduct&)> OnSelected;

    const RespProduct& Product() const { return _product; }
    void SetProduct(const RespProduct& product);
    // Toasts when the wallet's diamonds are below the price; otherwise hands the product on.
    void OnClickBuy();

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    engine::Label* textName = nullptr;
    engine::Label* textPrice = nullptr;
    std::optional<RowPicture> mPicture; // on the image "iconProduct"
    RespProduct _product;
};

} // namespace Vornhal
