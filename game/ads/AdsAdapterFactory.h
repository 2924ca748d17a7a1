#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace Vornhal {

class AdsInterface;

// Adds the adapter of the network `platform` to `host`; none for a network the game does not know.
AdsInterface* CreateAdsAdapter(std::string_view platform, engine::GameObject& host);

} // namespace Vornhal
