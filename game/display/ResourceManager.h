#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/data/Types.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace Vornhal {

// Sprite lookups for the whole run, from the lists on "Prefabs/Common/ResourceManager": by money
// type, work index (from 0), car level and skill number (from 1), assistant head and show key.
// A sprite is its key (as an Image's "sprite" takes it). A key the lists lack is a data error:
// the lookup logs it and gives "" rather than another picture.
//
// Template properties: moneyIcons, moneyBanners, moneyMutiple ([{"mtype": "Coin", "icon": KEY}]),
// workIcons, workBanners, carShows, carTopViews, skillIcons ([KEY, ...]),
// assitantHeads, assitantShows ([{"key": NAME, "value": KEY}]).
class ResourceManager : public engine::Component {
public:
    static constexpr const char* TemplatePath = "Prefabs/Common/ResourceManager";

    static void Register(engine::ComponentRegistry& registry);

    // The live manager, made on first use; none while the game quits or before it starts.
    static ResourceManager* Instance();

    static std::string GetMoneyIcon(MoneyType mtype);
    static std::string GetMoneyBanner(MoneyType mtype);
    static std::string GetMutipleMoneyIcon(MoneyType mtype);
    static std::string GetWorkIcon(int index);
    static std::string GetWorkBanner(int index);
    static std::string GetCarSprite(int level);
    static std::string GetCarTopView(int level);
    static std::string GetSkillIcon(int index);
    static std::string GetAssistantHead(const std::string& head);
    static std::string GetAssistantShow(const std::string& show);
    // "Diamonds" for diamonds, "Coins" for every other type.
    static std::string GetMoneyName(MoneyType id);

    // Problems found in the lists when they were read (a repeated key, a malformed entry).
    const std::vector<std::string>& DataErrors() const { return mErrors; }

    // The keyed lists as JSON, read in OnCreated.
    nlohmann::json moneyIcons, moneyBanners, moneyMutiple, assitantHeads, assitantShows;
    std::vector<std::string> workIcons, workBanners, carShows, carTopViews, skillIcons;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool IsList(const nlohmann::json& list, const char* field);
    void FillMoney(const nlohmann::json& list, const char* field, std::map<MoneyType, std::string>& map);
    void FillKeys(const nlohmann::json& list, const char* field, std::map<std::string, std::string>& map);
    static std::string FromList(const std::vector<std::string> ResourceManager::*field, int position, const char* what);
    static std::string FromMoney(const std::map<MoneyType, std::string> ResourceManager::*map, MoneyType type,
                                 const char* what);
    static std::string FromKeys(const std::map<std::string, std::string> ResourceManager::*map, const std::string& key,
                                const char* what);

    static inline engine::Handle<ResourceManager> sInstance;

    std::map<MoneyType, std::string> moneyIconMap, moneyBannerMap, moneyMutipleMap;
    std::map<std::string, std::string> assitantHeadMap, assitantShowMap;
    std::vector<std::string> mErrors;
};

} // namespace Vornhal
