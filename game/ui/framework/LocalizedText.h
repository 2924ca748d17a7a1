#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// Gives the label on its object the text table's text for `key` (in the configured language, or
// the key itself when the table lacks it) when the label is first shown; later changes of
// language do not reach it. Type "LocalizedText": key.
class LocalizedText : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    std::string key;

protected:
    void OnEnabled() override;

private:
    bool mApplied = false;
};

} // namespace Vornhal
