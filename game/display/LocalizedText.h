#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// Gives the label on its object the text table's text for `key` (in the player's language, or
// the key itself when the table lacks it) when the label is first shown; on a text input, its
// placeholder. An empty key stands for the template's own text. A text that the game has
// changed by then stays as the game set it. Type "LocalizedText": key.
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
