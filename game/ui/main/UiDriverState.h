#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Application;
}

namespace Vornhal {

// The driver's view of what is on screen above the scene: "dialogs" (the ids showing, oldest
// first), "toasts" (their texts, oldest first), "notice" (the banner's text, null when hidden),
// "noticeQueue" (the notices waiting), "settings" (the settings panel) and "placements" (the
// visible banner holders, native-ad views and cross-promotion views, by their paths).
void AddUiState(nlohmann::json& state, engine::Application& app);

} // namespace Vornhal
