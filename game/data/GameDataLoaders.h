#pragma once

#include <memory>

namespace engine {
class Settings;
}

namespace Vornhal {

class GameConfig;

// Installs the loaders of the records that are read on first use: GameConfig from
// "Data/GameConfig" with its backend and analytics identities from the settings, and the text
// table from "Data/LanguageData". Both read through the services' application at load time.
class GameDataLoaders {
public:
    GameDataLoaders() = delete;

    static void Install();

    // The configuration asset (initial values where it is missing) with the identities of
    // `settings`: the test app's in test mode. Never logs the key.
    static std::unique_ptr<GameConfig> LoadGameConfig(const engine::Settings& settings);
};

} // namespace Vornhal
