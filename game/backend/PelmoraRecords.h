#pragma once

#include "game/ads/RespAds.h"
#include "game/backend/RespUserInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vornhal {

// The backend's reply records. Each is read member by member under its exact name: a member
// missing from the reply (or of another JSON type) keeps its default, members the record does
// not declare are ignored.

struct ReqTime {
    std::string timestamp; // service time, decimal Unix seconds
};

struct ReqRegister {
    std::string userId; // empty: no account made
};

struct ReqLogin {
    std::string userId;
    bool inBlackList = false;
    std::string forceVersion; // lowest accepted app version; empty: no demand
    std::string updateUrl;
    bool isCloseGlobalDraw = false;
};

struct ReqQuery {
    double value = 0;
};

struct ReqEmpty {};

struct RespProduct {
    std::string id; // decimal integer
    std::string name;
    std::string img;
    std::int64_t cost = 0;
    std::string appDataParamName;
    std::string appDataParamImg;
};

struct ReqProducts {
    std::optional<std::vector<RespProduct>> list;
};

struct RespCountry {
    std::string id; // decimal integer
    std::string name;
    std::string abbr;
    std::string img;
    std::string weigh; // sort key, compared as text
};

struct RespCountries {
    std::optional<std::vector<RespCountry>> list;
};

struct RespAdsList {
    std::optional<std::vector<RespAds>> AdsList;
};

struct Recommend {
    std::int64_t id = 0;
    std::int64_t weigh = 0;
    std::string url;
    std::string icon;
    std::string icon_type;
    std::string long_url;
};

// Shared between the placements map and the views that show it.
struct RespRecommend {
    std::string position;
    std::string banner_rule;
    std::vector<Recommend> ads;
};

struct RespRecommendList {
    std::optional<std::vector<std::shared_ptr<RespRecommend>>> list;
};

// A cloud save's facts (upload, list and fetch replies); `save` (the body) in a fetch reply only,
// `displaced` in an upload reply only.
struct RespCloudSave {
    std::int64_t saveId = 0;
    std::int64_t savedAt = 0;
    std::int64_t receivedAt = 0;
    std::int64_t size = 0;
    bool aside = false;
    bool own = false; // uploaded by the asking install
    std::int64_t displaced = 0;
    std::string save;
};

struct RespCloudSaves {
    std::optional<std::vector<RespCloudSave>> list;
};

// A new recovery code (`code`), or the account a code names (`userId`).
struct RespRecovery {
    std::string code;
    std::string userId;
};

// The reply body: "code" (0 = success; a body without it counts as success), "msg", "data".
template <class T>
struct ReqContainer {
    std::int32_t code = 0;
    std::string msg;
    T data{};
};

void from_json(const nlohmann::json& j, ReqTime& r);
void from_json(const nlohmann::json& j, ReqRegister& r);
void from_json(const nlohmann::json& j, ReqLogin& r);
void from_json(const nlohmann::json& j, RespUserInfo& r);
void from_json(const nlohmann::json& j, ReqQuery& r);
void from_json(const nlohmann::json& j, ReqEmpty& r);
void from_json(const nlohmann::json& j, RespProduct& r);
void from_json(const nlohmann::json& j, ReqProducts& r);
void from_json(const nlohmann::json& j, RespCountry& r);
void from_json(const nlohmann::json& j, RespCountries& r);
void from_json(const nlohmann::json& j, AdsID& r);
void from_json(const nlohmann::json& j, RespAds& r);
void from_json(const nlohmann::json& j, RespAdsList& r);
void from_json(const nlohmann::json& j, Recommend& r);
void from_json(const nlohmann::json& j, RespRecommend& r);
void from_json(const nlohmann::json& j, RespRecommendList& r);
void from_json(const nlohmann::json& j, RespCloudSave& r);
void from_json(const nlohmann::json& j, RespCloudSaves& r);
void from_json(const nlohmann::json& j, RespRecovery& r);

// Fills `container` from a reply body; false when the body is not a JSON object.
template <class T>
bool ReadContainer(const nlohmann::json& body, ReqContainer<T>& container);

} // namespace Vornhal
