#pragma once

#include <string>

namespace Vornhal {

// The host and port of the backend's base URL, without scheme, user, path or query: what the
// player may be shown of where the game connects.
std::string BackendHost(const std::string& url);

} // namespace Vornhal
