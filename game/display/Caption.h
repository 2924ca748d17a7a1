#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// The words of a node made from a shared template (a button, a dialog frame): sets the text of
// the label at `path` below its object ("" : every label at or below it) when created, in the
// player's language (`text` is the text table's key).
// Type "Caption": text, path.
class Caption : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    std::string text;
    std::string path;

protected:
    void OnCreated() override;

private:
    void SetAll(engine::GameObject& object, const std::string& words) const;
};

} // namespace Vornhal
