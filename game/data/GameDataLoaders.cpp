/*
 * Builds the configuration and text records when each is first requested. Install only registers
 * the loaders, so it must run before the first Instance() call; a record already made stays until
 * Destroy.
 */
#include "game/data/GameDataLoaders.h"

#include "game/data/AssetReader.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageChoice.h"
#include "game/data/LanguageData.h"
#include "game/data/ResourceDefine.h"

namespace Vornhal {

std::unique_ptr<GameConfig> GameDataLoaders::LoadGameConfig(const engine::Settings& settings)
{
    engine::Application* app = SingletonHost::App();
    const auto asset = app != nullptr ? app->Resources().Json(ResourceDefine::GameConfigPath) : nullptr;
    std::unique_ptr<GameConfig> config;
    if (asset) {
        std::vector<std::string> errors;
        config = GameConfig::FromJson(*asset, errors);
        for (const auto& error : errors)
            spdlog::warn("{}: {}", ResourceDefine::GameConfigPath, error);
    } else {
        config = std::make_unique<GameConfig>();
    }
    // The asset has to be read before this point, because its test flag picks which identities are
    // requested.
    if (config->IsTest()) {
        config->PelmoraAppId = settings.Get("pelmora_test_app_id", "60917283540017");
        config->PelmoraKey = settings.Get("pelmora_test_key", "Tk4rW8nZ2qYe");
        config->PelmoraCurrency = settings.Get("pelmora_test_currency", "testGold");
    } else {
        config->PelmoraAppId = settings.Get("pelmora_app_id", "38201746150923");
        config->PelmoraKey = settings.Get("pelmora_key", "pF7kQ2xM9vLs");
        config->PelmoraCurrency = settings.Get("pelmora_currency", "pfDiamond");
    }
    config->UmengAppId = settings.Get("umeng_app_id", "parkfuse-desktop");
    // The asset's language goes in as the fallback and counts only when neither preference nor
    // setting gives a usable one.
    config->Language = LanguageChoice::Initial(settings, app != nullptr ? &app->Prefs() : nullptr, config->Language);
    return config;
}

void GameDataLoaders::Install()
{
    GameConfig::SetLoader([]() -> std::unique_ptr<GameConfig> {
        engine::Application* app = SingletonHost::App();
        // Null makes LazyInstance build a plain GameConfig, without the settings' identities or
        // language, and keep it until Destroy.
        if (app == nullptr)
            return nullptr;
        return LoadGameConfig(app->Config());
    });
    LanguageData::SetLoader([]() -> std::unique_ptr<LanguageData> {
        bool found = false;
        auto table = std::make_unique<LanguageData>(ReadTable<LanguageData>(ResourceDefine::LanguageDataPath, &found));
        // A missing asset gives null, hence an empty table whose GetText answers with the key
        // itself.
        return found ? std::move(table) : nullptr;
    });
}

} // namespace Vornhal
