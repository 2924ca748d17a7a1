/*
 * Serves sprite keys by money type, list position or name, from lists bound to a template's
 * component. OnCreated turns the JSON lists into maps and logs their bad entries, while the plain
 * string lists stay as bound and are indexed directly. The sprite getters each pick one list or
 * map and hand it to FromList, FromMoney or FromKeys, which fetch the manager through Instance,
 * making it if need be. A failed lookup gives an empty string, and is logged only when there was a
 * manager to search.
 */
#include "game/display/ResourceManager.h"

#include "engine/app/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/display/TemplateInstance.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

namespace {

// Takes a money type as its number or as its exact, case-sensitive name. Everything else, null
// included, gives none, which FillMoney records as a bad entry.
std::optional<MoneyType> ParseMoneyType(const nlohmann::json& value)
{
    if (value.is_number_integer() && IsMoneyType(value.get<std::int32_t>()))
        return static_cast<MoneyType>(value.get<std::int32_t>());
    if (value == "Coin")
        return MoneyType::Coin;
    if (value == "Diamond")
        return MoneyType::Diamond;
    if (value == "Skin")
        return MoneyType::Skin;
    return std::nullopt;
}

} // namespace

void ResourceManager::Register(engine::ComponentRegistry& registry)
{
    // The quoted names are the template's property names, spelling included, so a rename here
    // needs the same rename in the template data.
    registry.Register<ResourceManager>("ResourceManager")
        .Bind("moneyIcons", &ResourceManager::moneyIcons)
        .Bind("moneyBanners", &ResourceManager::moneyBanners)
        .Bind("moneyMutiple", &ResourceManager::moneyMutiple)
        .Bind("workIcons", &ResourceManager::workIcons)
        .Bind("workBanners", &ResourceManager::workBanners)
        .Bind("carShows", &ResourceManager::carShows)
        .Bind("carTopViews", &ResourceManager::carTopViews)
        .Bind("skillIcons", &ResourceManager::skillIcons)
        .Bind("assitantHeads", &ResourceManager::assitantHeads)
        .Bind("assitantShows", &ResourceManager::assitantShows);
}

ResourceManager* ResourceManager::Instance()
{
    // The last argument keeps the manager's root object across scene changes, so the maps built in
    // OnCreated outlive the scene that first asked for them.
    return InstantiateManager(sInstance, TemplatePath, "ResourceManager", true);
}

void ResourceManager::OnCreated()
{
    // The maps are copies taken once: a JSON list changed after this point no longer reaches the
    // getters.
    FillMoney(moneyIcons, "moneyIcons", moneyIconMap);
    FillMoney(moneyBanners, "moneyBanners", moneyBannerMap);
    FillMoney(moneyMutiple, "moneyMutiple", moneyMutipleMap);
    FillKeys(assitantHeads, "assitantHeads", assitantHeadMap);
    FillKeys(assitantShows, "assitantShows", assitantShowMap);
    for (const auto& error : mErrors)
        spdlog::error("ResourceManager: {}", error);
}

void ResourceManager::OnDestroyed()
{
    // InstantiateManager may already have stored a successor while this manager was being
    // destroyed; the check leaves that handle alone.
    if (sInstance.Get() == this)
        sInstance.Reset();
}

bool ResourceManager::IsList(const nlohmann::json& list, const char* field)
{
    if (list.is_array())
        return true;
    if (!list.is_null()) // unset: an empty list
        mErrors.push_back(std::string(field) + " is not a list");
    return false;
}

// A malformed entry is recorded and skipped, so it does not cost the list its other entries.
void ResourceManager::FillMoney(const nlohmann::json& list, const char* field, std::map<MoneyType, std::string>& map)
{
    if (!IsList(list, field))
        return;
    for (const auto& entry : list) {
        // The object test comes first because value() throws on other JSON types. A missing
        // "mtype" becomes null and so parses to none.
        const auto type = entry.is_object() ? ParseMoneyType(entry.value("mtype", nlohmann::json())) : std::nullopt;
        const auto icon = entry.is_object() ? entry.find("icon") : entry.end();
        if (!type || icon == entry.end() || !icon->is_string()) {
            mErrors.push_back(std::string(field) + ": an entry wants a money type \"mtype\" and a sprite \"icon\": " +
                              entry.dump());
            continue;
        }
        // emplace keeps the first entry: with Coin given as A and then as B, A stays and the
        // second is recorded. A type's number and its name clash too, as both parse to one key.
        if (!map.emplace(*type, icon->get<std::string>()).second)
            mErrors.push_back(std::string(field) + ": money type " + entry.at("mtype").dump() + " twice");
    }
}

void ResourceManager::FillKeys(const nlohmann::json& list, const char* field, std::map<std::string, std::string>& map)
{
    if (!IsList(list, field))
        return;
    for (const auto& entry : list) {
        // The order matters: at() throws on a missing key, so it is reached only after contains()
        // has passed.
        const bool ok = entry.is_object() && entry.contains("key") && entry.at("key").is_string() &&
                        entry.contains("value") && entry.at("value").is_string();
        if (!ok) {
            mErrors.push_back(std::string(field) + ": an entry wants a \"key\" and a sprite \"value\": " + entry.dump());
            continue;
        }
        const auto key = entry.at("key").get<std::string>();
        if (!map.emplace(key, entry.at("value").get<std::string>()).second)
            mErrors.push_back(std::string(field) + ": key \"" + key + "\" twice");
    }
}

// The pointer to member lets a getter name its list before a manager exists; it is applied once
// Instance has given one.
std::string ResourceManager::FromList(const std::vector<std::string> ResourceManager::*field, int position,
                                      const char* what)
{
    ResourceManager* manager = Instance();
    if (manager == nullptr)
        return {};
    const auto& list = manager->*field;
    // The sign is tested before the cast, which would turn -1 into a huge index. With three
    // entries, positions 0 to 2 pass.
    if (position >= 0 && static_cast<std::size_t>(position) < list.size())
        return list[static_cast<std::size_t>(position)];
    spdlog::error("ResourceManager: no {} at position {} (the list has {})", what, position, list.size());
    return {};
}

std::string ResourceManager::FromMoney(const std::map<MoneyType, std::string> ResourceManager::*map, MoneyType type,
                                       const char* what)
{
    ResourceManager* manager = Instance();
    if (manager == nullptr)
        return {};
    const auto& entries = manager->*map;
    if (const auto it = entries.find(type); it != entries.end())
        return it->second;
    spdlog::error("ResourceManager: no {} for money type {}", what, static_cast<int>(type));
    return {};
}

std::string ResourceManager::FromKeys(const std::map<std::string, std::string> ResourceManager::*map,
                                      const std::string& key, const char* what)
{
    ResourceManager* manager = Instance();
    if (manager == nullptr)
        return {};
    const auto& entries = manager->*map;
    if (const auto it = entries.find(key); it != entries.end())
        return it->second;
    spdlog::error("ResourceManager: no {} for \"{}\"", what, key);
    return {};
}

std::string ResourceManager::GetMoneyIcon(MoneyType mtype)
{
    return FromMoney(&ResourceManager::moneyIconMap, mtype, "money icon");
}

std::string ResourceManager::GetMoneyBanner(MoneyType mtype)
{
    return FromMoney(&ResourceManager::moneyBannerMap, mtype, "money banner");
}

std::string ResourceManager::GetMutipleMoneyIcon(MoneyType mtype)
{
    return FromMoney(&ResourceManager::moneyMutipleMap, mtype, "multiple money icon");
}

std::string ResourceManager::GetWorkIcon(int index)
{
    // No shift here: the index is the list position itself.
    return FromList(&ResourceManager::workIcons, index, "work icon");
}

std::string ResourceManager::GetWorkBanner(int index)
{
    return FromList(&ResourceManager::workBanners, index, "work banner");
}

std::string ResourceManager::GetCarSprite(int level)
{
    // Levels count from 1, positions from 0: level 1 reads position 0, and level 0 becomes -1,
    // which FromList refuses. The log then names the position, not the level.
    return FromList(&ResourceManager::carShows, level - 1, "car sprite");
}

std::string ResourceManager::GetCarTopView(int level)
{
    return FromList(&ResourceManager::carTopViews, level - 1, "car top view");
}

std::string ResourceManager::GetSkillIcon(int index)
{
    // Shifted like the car levels: skill 3 reads position 2.
    return FromList(&ResourceManager::skillIcons, index - 1, "skill icon");
}

std::string ResourceManager::GetAssistantHead(const std::string& head)
{
    return FromKeys(&ResourceManager::assitantHeadMap, head, "assistant head");
}

std::string ResourceManager::GetAssistantShow(const std::string& show)
{
    return FromKeys(&ResourceManager::assitantShowMap, show, "assistant show");
}

std::string ResourceManager::GetMoneyName(MoneyType id)
{
    // Needs no manager, so it answers even when Instance gives none.
    return id == MoneyType::Diamond ? "Diamonds" : "Coins";
}

} // namespace Vornhal
