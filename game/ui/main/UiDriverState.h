#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Vornhal {

// The driver's view of what is on screen above the scene: "dialogs" (the ids showing, oldest
// first), "toasts" (their texts, oldest first), "notice" (the banner's text, null when hidden)
// and "noticeQueue" (the notices waiting).
void AddUiState(nlohmann::json& state);

} // namespace Vornhal
