/*
 * Checks uploaded saves and hands them to the store, lists an account's saves and returns one of
 * them. An upload passes in order: the body is compared with its signed digest, then parsed and
 * checked, then given to the store as received; the parsed form serves only for the checks and the
 * time. In all three handlers the account comes from the request's user, not from a parameter.
 */
#include "server/api/CloudSaveApi.h"

#include "engine/net/CloudSaveProtocol.h"
#include "engine/net/IdempotencyKey.h"
#include "engine/net/Sha256.h"
#include "engine/net/SignedQuery.h"
#include "server/api/ApiFailure.h"

#include <nlohmann/json.hpp>

namespace parkfuse::server {
namespace {

using Protocol = net::CloudSaveProtocol;

// Must not return: SavedAt reads its iterators right after the checks that call this.
[[noreturn]] void Malformed(const std::string& what)
{
    throw ApiFailure(ApiCode::BadRequest, "malformed save: " + what);
}

// The save's own time, after checking the body is a save of a format this server knows: an
// object with "format", "savedAt" and "entries" (texts under texts).
int64_t SavedAt(std::string_view body, int64_t now)
{
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so is
    // refused below.
    const auto save = nlohmann::json::parse(body, nullptr, false);
    if (!save.is_object()) {
        Malformed("not a JSON object");
    }
    // The tests run left to right, so a missing format is never read. The text "1" and the number
    // 1.0 are refused, as neither is an integer, and 18446744073709551615 wraps to -1 in int64_t
    // and fails the lower bound.
    const auto format = save.find("format");
    if (format == save.end() || !format->is_number_integer() || format->get<int64_t>() < 1
        || format->get<int64_t>() > Protocol::kFormat) {
        Malformed("unknown format");
    }
    const auto savedAt = save.find("savedAt");
    if (savedAt == save.end() || !savedAt->is_number_integer() || savedAt->get<int64_t>() <= 0) {
        Malformed("no time");
    }
    // A save stamped far ahead would refuse every honest save after it as older.
    if (savedAt->get<int64_t>() > now + ApiRouter::kTimestampWindow) {
        Malformed("time in the future");
    }
    // An empty object is accepted, and so are exactly kMaxEntries entries.
    const auto entries = save.find("entries");
    if (entries == save.end() || !entries->is_object() || entries->size() > CloudSaveApi::kMaxEntries) {
        Malformed("no entries");
    }
    // Key length is counted in bytes: 256 passes, 257 does not.
    for (const auto& [key, value] : entries->items()) {
        if (key.empty() || key.size() > CloudSaveApi::kMaxEntryKey || !value.is_string()) {
            Malformed("bad entry");
        }
    }
    return savedAt->get<int64_t>();
}

// With no install given, own is false for every save, even one whose stored install is empty.
nlohmann::json MetaJson(const CloudSaveStore::Meta& meta, std::string_view install)
{
    return {{"saveId", meta.id}, {"savedAt", meta.savedAt}, {"receivedAt", meta.receivedAt}, {"size", meta.size},
        {"aside", meta.aside}, {"own", !install.empty() && meta.install == install}};
}

// Gives an empty text when an optional install is left out. One that is given is checked in either
// case, so a malformed id is an error and never taken for absent.
std::string InstallOf(const ApiRequest& request, bool required)
{
    const auto given = request.Find(Protocol::kInstallParam);
    if (!given && !required) {
        return {};
    }
    std::string install = request.Text(Protocol::kInstallParam, 64);
    if (!net::IdempotencyKey::IsInstallId(install)) {
        throw ApiFailure(ApiCode::BadRequest, "malformed parameter: install");
    }
    return install;
}

// An absent parameter and an explicit 0 look the same to the caller.
int64_t OptionalInteger(const ApiRequest& request, std::string_view key)
{
    return request.Find(key) ? request.Integer(key) : 0;
}

} // namespace

void CloudSaveApi::AddRoutes(ApiRouter& router)
{
    using Access = ApiRouter::Access;
    ApiRouter::Route upload{Access::User, true, ApiRouter::Bind(this, &CloudSaveApi::Upload)};
    // Upload reads the body, and the flag has to be set before the route is moved into the router.
    upload.takesBody = true;
    router.Add(std::string(Protocol::kUploadPath), std::move(upload));
    router.Add(std::string(Protocol::kListPath),
        {.access = Access::User, .handler = ApiRouter::Bind(this, &CloudSaveApi::List), .readsOnly = true});
    router.Add(std::string(Protocol::kFetchPath),
        {.access = Access::User, .handler = ApiRouter::Bind(this, &CloudSaveApi::Fetch), .readsOnly = true});
}

nlohmann::json CloudSaveApi::Upload(const ApiRequest& request)
{
    const std::string_view body = request.Body();
    if (body.empty()) {
        throw ApiFailure(ApiCode::BadRequest, "missing save");
    }
    // The signature covers the digest, the digest the body: a body swapped on the way fails here.
    const std::string digest = request.Text(Protocol::kDigestParam, 64);
    if (!net::SignedQuery::ConstantTimeEquals(net::Sha256::Hex(body), digest)) {
        throw ApiFailure(ApiCode::BadSignature, "the save does not match its signature");
    }
    CloudSaveStore::Upload upload;
    upload.userId = request.User().userId;
    const std::string install = InstallOf(request, true);
    upload.install = install;
    upload.savedAt = SavedAt(body, request.Now());
    upload.base = OptionalInteger(request, Protocol::kBaseParam);
    // Only the exact text "1" sets it; absent, "0" and "true" do not.
    upload.aside = request.Find(Protocol::kAsideParam).value_or("0") == "1";
    upload.body = body;
    upload.mark = request.Mark();
    const auto stored = mSaves.Store(upload, request.Now());
    if (!stored.accepted) {
        throw ApiFailure(ApiCode::SaveOlder, "a newer save is held");
    }
    return {{"saveId", stored.id}, {"savedAt", upload.savedAt}, {"size", body.size()}, {"displaced", stored.displaced}};
}

nlohmann::json CloudSaveApi::List(const ApiRequest& request)
{
    const std::string install = InstallOf(request, false);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& meta : mSaves.List(request.User().userId)) {
        list.push_back(MetaJson(meta, install));
    }
    return {{"list", std::move(list)}};
}

nlohmann::json CloudSaveApi::Fetch(const ApiRequest& request)
{
    const std::string install = InstallOf(request, false);
    // The store gets the account together with the save id, which is 0 when the request names
    // none.
    const auto found = mSaves.Fetch(request.User().userId, OptionalInteger(request, Protocol::kSaveIdParam));
    if (!found) {
        throw ApiFailure(ApiCode::UnknownSave, "no such save");
    }
    nlohmann::json reply = MetaJson(found->first, install);
    reply["save"] = found->second;
    return reply;
}

} // namespace parkfuse::server
