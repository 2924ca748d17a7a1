/*
 * Turns JSON reply bodies into the backend's record structs. ReadContainer takes the code, the
 * message and the data; for the data, ReadRecord calls the from_json overload of the record type.
 * Those overloads hand each member to a Read or ReadList helper chosen by the field's type, and
 * lists and nested records come back to from_json for their parts. A helper checks the JSON type
 * before it writes, so an unexpected member leaves its field alone instead of throwing. No state
 * is kept between calls.
 */
#include "game/backend/PelmoraRecords.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Vornhal {

namespace {

using nlohmann::json;

// A bare number becomes its JSON text, 42 giving "42"; null, true or an object leaves the field as
// it was.
void Read(const json& j, const char* name, std::string& field)
{
    const auto it = j.find(name);
    if (it == j.end())
        return;
    if (it->is_string())
        field = it->get<std::string>();
    else if (it->is_number())
        field = it->dump(); // ids and numbers the service may send bare
}

// Strict: neither 1 nor "true" counts as true.
void Read(const json& j, const char* name, bool& field)
{
    const auto it = j.find(name);
    if (it != j.end() && it->is_boolean())
        field = it->get<bool>();
}

// A whole number that does not fit Int is left out rather than wrapped: 3000000000 for a 32-bit
// field keeps the field's old value. Numbers sent as text, such as "5", are not read.
template <class Int>
void ReadInteger(const json& j, const char* name, Int& field)
{
    const auto it = j.find(name);
    if (it == j.end())
        return;
    if (it->is_number_integer()) {
        // Compared as unsigned first: 9223372036854775808 read as a signed 64-bit value would turn
        // negative and pass the range check below.
        if (it->is_number_unsigned()) {
            const auto v = it->get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
                field = static_cast<Int>(v);
        } else {
            const auto v = it->get<std::int64_t>();
            if (v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max())
                field = static_cast<Int>(v);
        }
    } else if (it->is_number_float()) {
        // The fraction is cut off, so 12.9 gives 12. A number written as 1e3 also comes this way
        // and gives 1000.
        const double v = it->get<double>();
        if (std::isfinite(v) && v >= static_cast<double>(std::numeric_limits<Int>::min())
            && v <= static_cast<double>(std::numeric_limits<Int>::max()))
            field = static_cast<Int>(v);
    }
}

void Read(const json& j, const char* name, std::int32_t& field) { ReadInteger(j, name, field); }
void Read(const json& j, const char* name, std::int64_t& field) { ReadInteger(j, name, field); }

// Takes whole numbers too, so a balance sent as 100 reads as 100.0.
void Read(const json& j, const char* name, double& field)
{
    const auto it = j.find(name);
    if (it != j.end() && it->is_number())
        field = it->get<double>();
}

// Null or an array in place of the object leaves the record untouched. The from_json overload is
// found through the type of field, so a new record type needs one in its own namespace.
template <class T>
void ReadRecord(const json& j, const char* name, T& field)
{
    const auto it = j.find(name);
    if (it != j.end() && it->is_object())
        from_json(*it, field);
}

// An element that is not an object still adds a default item, so count and positions match the
// reply: [{}, 5] gives two items. The old content is cleared only once an array has been found.
template <class T>
void ReadList(const json& j, const char* name, std::vector<T>& field)
{
    const auto it = j.find(name);
    if (it == j.end() || !it->is_array())
        return;
    field.clear();
    for (const auto& element : *it) {
        T item{};
        if (element.is_object())
            from_json(element, item);
        field.push_back(std::move(item));
    }
}

// Keeps "no list" apart from "empty list": a missing member leaves the optional as it was, while
// [] gives an empty vector. GetProducts and GetCountries store the second and ignore the first, so
// the check must come before emplace.
template <class T>
void ReadList(const json& j, const char* name, std::optional<std::vector<T>>& field)
{
    const auto it = j.find(name);
    if (it == j.end() || !it->is_array())
        return;
    field.emplace();
    ReadList(j, name, *field);
}

// Chosen over the overload above because its type is more specific. Each element gets its own
// object, so the list holds no null pointers.
template <class T>
void ReadList(const json& j, const char* name, std::optional<std::vector<std::shared_ptr<T>>>& field)
{
    const auto it = j.find(name);
    if (it == j.end() || !it->is_array())
        return;
    field.emplace();
    for (const auto& element : *it) {
        auto item = std::make_shared<T>();
        if (element.is_object())
            from_json(element, *item);
        field->push_back(std::move(item));
    }
}

} // namespace

// The service may send the time bare: 1700000000 becomes "1700000000".
void from_json(const json& j, ReqTime& r) { Read(j, "timestamp", r.timestamp); }

void from_json(const json& j, ReqRegister& r) { Read(j, "userId", r.userId); }

void from_json(const json& j, ReqLogin& r)
{
    Read(j, "userId", r.userId);
    Read(j, "inBlackList", r.inBlackList);
    Read(j, "forceVersion", r.forceVersion);
    Read(j, "updateUrl", r.updateUrl);
    Read(j, "isCloseGlobalDraw", r.isCloseGlobalDraw);
}

void from_json(const json& j, RespUserInfo& r)
{
    Read(j, "inviteCode", r.inviteCode);
    Read(j, "fromInviteCode", r.fromInviteCode);
    Read(j, "inviteAmount", r.inviteAmount);
    Read(j, "inviteReward", r.inviteReward);
    Read(j, "appDataParamImg", r.appDataParamImg);
    Read(j, "appDataParamName", r.appDataParamName);
    Read(j, "dataKey", r.dataKey);
    Read(j, "inviteUrl", r.inviteUrl);
    Read(j, "inviteRewardAmount", r.inviteRewardAmount);
    Read(j, "fillInviteRewardAmount", r.fillInviteRewardAmount);
}

void from_json(const json& j, ReqQuery& r) { Read(j, "value", r.value); }

// Reads nothing, but must exist: ReadRecord calls it for replies where only the code matters.
void from_json(const json& /*j*/, ReqEmpty& /*r*/) {}

void from_json(const json& j, RespProduct& r)
{
    Read(j, "id", r.id);
    Read(j, "name", r.name);
    Read(j, "img", r.img);
    Read(j, "cost", r.cost);
    Read(j, "appDataParamName", r.appDataParamName);
    Read(j, "appDataParamImg", r.appDataParamImg);
}

void from_json(const json& j, ReqProducts& r) { ReadList(j, "list", r.list); }

// A weigh sent as a number is turned into text, and GetCountries then sorts it as text.
void from_json(const json& j, RespCountry& r)
{
    Read(j, "id", r.id);
    Read(j, "name", r.name);
    Read(j, "abbr", r.abbr);
    Read(j, "img", r.img);
    Read(j, "weigh", r.weigh);
}

void from_json(const json& j, RespCountries& r) { ReadList(j, "list", r.list); }

void from_json(const json& j, AdsID& r)
{
    Read(j, "Android", r.Android);
    Read(j, "IOS", r.IOS);
}

// Each ID is a nested object with its own value per platform; one that is absent keeps its
// default.
void from_json(const json& j, RespAds& r)
{
    Read(j, "Type", r.Type);
    Read(j, "Weight", r.Weight);
    Read(j, "MaxSuccessCount", r.MaxSuccessCount);
    Read(j, "MaxFailCount", r.MaxFailCount);
    ReadRecord(j, "AppID", r.AppID);
    ReadRecord(j, "BannerID", r.BannerID);
    ReadRecord(j, "RewardedVideoID", r.RewardedVideoID);
    ReadRecord(j, "InterstitialID", r.InterstitialID);
    ReadRecord(j, "NativeAdID", r.NativeAdID);
}

void from_json(const json& j, RespAdsList& r) { ReadList(j, "AdsList", r.AdsList); }

void from_json(const json& j, Recommend& r)
{
    Read(j, "id", r.id);
    Read(j, "weigh", r.weigh);
    Read(j, "url", r.url);
    Read(j, "icon", r.icon);
    Read(j, "icon_type", r.icon_type);
    Read(j, "long_url", r.long_url);
}

// GetRecommends looks placements up by position, compared exactly.
void from_json(const json& j, RespRecommend& r)
{
    Read(j, "position", r.position);
    Read(j, "banner_rule", r.banner_rule);
    ReadList(j, "ads", r.ads);
}

void from_json(const json& j, RespRecommendList& r) { ReadList(j, "list", r.list); }

void from_json(const json& j, RespCloudSave& r)
{
    Read(j, "saveId", r.saveId);
    Read(j, "savedAt", r.savedAt);
    Read(j, "receivedAt", r.receivedAt);
    Read(j, "size", r.size);
    Read(j, "aside", r.aside);
    Read(j, "own", r.own);
    Read(j, "displaced", r.displaced);
    Read(j, "save", r.save);
}

void from_json(const json& j, RespCloudSaves& r) { ReadList(j, "list", r.list); }

void from_json(const json& j, RespRecovery& r)
{
    Read(j, "code", r.code);
    Read(j, "userId", r.userId);
}

// True says only that the body was an object: the data may be missing and the code may be a
// refusal, so the caller still has to check the code. Pass a fresh container, as absent members
// keep whatever it held.
template <class T>
bool ReadContainer(const json& body, ReqContainer<T>& container)
{
    if (!body.is_object())
        return false;
    Read(body, "code", container.code);
    Read(body, "msg", container.msg);
    ReadRecord(body, "data", container.data);
    return true;
}

// The template's body is visible only here, so each record type used as reply data needs its line
// in this list, or the program does not link.
template bool ReadContainer(const json&, ReqContainer<ReqTime>&);
template bool ReadContainer(const json&, ReqContainer<ReqRegister>&);
template bool ReadContainer(const json&, ReqContainer<ReqLogin>&);
template bool ReadContainer(const json&, ReqContainer<RespUserInfo>&);
template bool ReadContainer(const json&, ReqContainer<ReqQuery>&);
template bool ReadContainer(const json&, ReqContainer<ReqEmpty>&);
template bool ReadContainer(const json&, ReqContainer<ReqProducts>&);
template bool ReadContainer(const json&, ReqContainer<RespCountries>&);
template bool ReadContainer(const json&, ReqContainer<RespAdsList>&);
template bool ReadContainer(const json&, ReqContainer<RespRecommendList>&);
template bool ReadContainer(const json&, ReqContainer<RespCloudSave>&);
template bool ReadContainer(const json&, ReqContainer<RespCloudSaves>&);
template bool ReadContainer(const json&, ReqContainer<RespRecovery>&);

} // namespace Vornhal
