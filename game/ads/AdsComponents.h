#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Application;
class ComponentRegistry;
} // namespace engine


namespace Vornhal {

// The view components of the ads (BannerAdapter, NativeAd) by type name.
void RegisterAdsComponents(engine::ComponentRegistry& registry);

// The driver's "ads" command: {"cmd":"ads","next":"reward"|"skip"|"nofill"|"watch"} decides the
// outcome of the next simulated video; "play":true also starts a rewarded video as a video button
// would (its result shows as lastVideo in the state).
void RegisterAdsDriverCommand(engine::Application& app);

// The driver's "ads" state: the manager's account and network, and what the simulated networks show.
nlohmann::json AdsState(engine::Application& app);

} // namespace Vornhal
