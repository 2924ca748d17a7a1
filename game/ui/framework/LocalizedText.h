#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// Gives the label on its object the text table's text for `key` (in the player's language, or
// the key itself when the table lacks it) when the label is first shown. An empty key stands
// for the label's own text in the template. A label that the game has given another text by
// then keeps it. Type "LocalizedText": key.
class LocalizedText : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    std::string key;

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    std::string mTemplateText;
    bool mApplied = false;
};

} // namespace Vornhal
