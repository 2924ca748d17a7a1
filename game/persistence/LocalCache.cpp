/*
 * Turns typed values into text and keeps that text encrypted under a hashed key. Numbers and JSON
 * collections pass through GetString and SetString, so hashing, encryption, the store lookup and
 * the hand-over to CacheService happen in one place. The typed reads also hand their default down
 * as text: when that same text comes back, they return the caller's default itself without
 * parsing. The chosen store and the set of damage already reported are shared by the whole
 * process.
 */
#include "game/persistence/LocalCache.h"

#include "engine/app/Application.h"
#include "engine/prefs/PrefStore.h"
#include "engine/util/NumberText.h"
#include "game/foundation/SingletonHost.h"
#include "game/persistence/CacheService.h"
#include "game/persistence/EncryptHelper.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <type_traits>

namespace Vornhal {

namespace {

// Not owned: whoever sets it keeps the store alive until it is replaced or set back to null.
engine::PrefStore* gStore = nullptr;

// A damaged value is read by every service that needs it, often several times a start: its
// warning is given the first time only, until the value changes.
bool FirstReportOf(std::string_view key, std::string_view stored)
{
    static std::mutex lock;
    static std::set<std::string, std::less<>> reported;
    std::string entry(key);
    // The zero byte keeps key and value apart: without it "ab" with "c" and "a" with "bc" would be
    // the same entry.
    entry.push_back('\0');
    entry.append(stored);
    const std::lock_guard<std::mutex> hold(lock);
    return reported.insert(std::move(entry)).second;
}

// T comes from the default's type and sets the accepted range. Comparing with the default's text
// first returns defaultValue exactly as given, with digits its text may have dropped, and covers a
// key never written.
template <class T>
T ReadNumber(std::string_view key, T defaultValue, const std::string& defaultText)
{
    const std::string text = LocalCache::GetString(key, defaultText);
    if (text == defaultText)
        return defaultValue;
    T value{};
    const char* const last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    bool finite = true;
    if constexpr (std::is_floating_point_v<T>)
        finite = std::isfinite(value);
    // The whole text must be consumed. For an int, "42" gives 42, "12abc" stops at the "a" and
    // ends as 0 below, and "99999999999" is consumed but out of range, so it gives the default.
    // "nan" parses as a float without an error, which is why finiteness is tested separately.
    if (end == last && ec == std::errc() && finite)
        return value;
    // A number the type cannot hold ("nan", "inf", too many digits) is damage like a broken cipher.
    if (end == last && (ec == std::errc::result_out_of_range || !finite)) {
        if (FirstReportOf(key, text))
            spdlog::warn("Stored value of \"{}\" is not a number this value can hold; the default is used", key);
        return defaultValue;
    }
    return T{};   // text that is no number at all
}

template <class T>
std::string NumberText(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return engine::FormatGeneral(value);
    else
        return engine::FormatNumber(value);
}

// The JSON of a read, or none (logged) when it does not parse into the wanted shape.
template <class Out>
bool ParseInto(std::string_view key, const std::string& text, Out& out)
{
    // With exceptions off, malformed text comes back as a discarded value. A well-formed text of
    // the wrong shape still throws in get, hence the try. The assignment happens only after the
    // conversion has succeeded, so a failed read leaves out unchanged.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_discarded()) {
        try {
            out = json.get<Out>();
            return true;
        } catch (const nlohmann::json::exception&) {
        }
    }
    if (FirstReportOf(key, text))
        spdlog::warn("Stored value of \"{}\" is not the expected JSON; the default is used", key);
    return false;
}

// JSON object names are strings, so a number key is written as text, 7 as "7", and KeyFrom turns
// it back.
template <class K>
std::string KeyText(const K& key)
{
    return engine::FormatNumber(key);
}

template <class K>
bool KeyFrom(const std::string& text, K& key)
{
    auto parsed = engine::ParseNumber<K>(text);
    if (!parsed)
        return false;
    key = *parsed;
    return true;
}

} // namespace

void LocalCache::UseStore(engine::PrefStore* store)
{
    gStore = store;
}

// A store set by UseStore wins over the application's. The result is null when there is neither,
// and callers have to handle that.
engine::PrefStore* LocalCache::Store()
{
    if (gStore != nullptr)
        return gStore;
    engine::Application* app = SingletonHost::App();
    return app != nullptr ? &app->Prefs() : nullptr;
}

std::string LocalCache::GetString(std::string_view key, std::string_view defaultValue)
{
    engine::PrefStore* store = Store();
    if (store == nullptr)
        return std::string(defaultValue);
    const auto stored = store->Get(EncryptHelper::GetHash(key));
    // The raw stored text is compared before any decryption, so a value kept in plain form that
    // equals the default is returned without counting as damage.
    if (!stored || *stored == defaultValue)
        return std::string(defaultValue);
    auto plain = EncryptHelper::Decrypt(*stored);
    if (!plain) {
        // Reported with the cipher text, not the plain one, so a newly written value that is
        // damaged again gets its own warning.
        if (FirstReportOf(key, *stored))
            spdlog::warn("Stored value of \"{}\" cannot be decrypted; the default is used and the value kept", key);
        return std::string(defaultValue);
    }
    return std::move(*plain);
}

void LocalCache::SetString(std::string_view key, std::string_view value)
{
    engine::PrefStore* store = Store();
    // Without a store the value is dropped, and CacheService is not told of it either.
    if (store == nullptr) {
        spdlog::error("No preference store: \"{}\" is not stored", key);
        return;
    }
    store->SetString(EncryptHelper::GetHash(key), EncryptHelper::Encrypt(value));
    // The remote copy is offered only what was stored: a rolled-back value never reaches it.
    if (!store->InTransaction()) {
        if (CacheService* cache = CacheService::Instance())
            cache->UpdateValue(key, value);
        return;
    }
    // The action may run after the caller's views have ended, so it owns copies of both texts. The
    // CacheService is looked up when the action runs, not when it is queued.
    store->AfterCommit([key = std::string(key), value = std::string(value)] {
        if (CacheService* cache = CacheService::Instance())
            cache->UpdateValue(key, value);
    });
}

// Without a store no transaction can be open, so there is nothing to wait for and the action runs
// at once.
void LocalCache::AfterCommit(std::function<void()> action)
{
    if (engine::PrefStore* store = Store())
        store->AfterCommit(std::move(action));
    else
        action();
}

// A stored 3000000000 does not fit an int and reads as the default here, while GetLong returns it.
int LocalCache::GetInt(std::string_view key, int defaultValue)
{
    return ReadNumber(key, defaultValue, NumberText(defaultValue));
}

std::int64_t LocalCache::GetLong(std::string_view key, std::int64_t defaultValue)
{
    return ReadNumber(key, defaultValue, NumberText(defaultValue));
}

float LocalCache::GetFloat(std::string_view key, float defaultValue)
{
    return ReadNumber(key, defaultValue, NumberText(defaultValue));
}

double LocalCache::GetDouble(std::string_view key, double defaultValue)
{
    return ReadNumber(key, defaultValue, NumberText(defaultValue));
}

void LocalCache::SetInt(std::string_view key, int value)
{
    SetString(key, NumberText(value));
}

void LocalCache::SetLong(std::string_view key, std::int64_t value)
{
    SetString(key, NumberText(value));
}

void LocalCache::SetFloat(std::string_view key, float value)
{
    SetString(key, NumberText(value));
}

void LocalCache::SetDouble(std::string_view key, double value)
{
    SetString(key, NumberText(value));
}

// All or nothing: a stored [1,"x"] fails the conversion to int and gives the whole default, not
// the elements that were readable.
template <class T>
std::vector<T> LocalCache::GetList(std::string_view key, const std::vector<T>& defaultValue)
{
    const std::string defaultText = nlohmann::json(defaultValue).dump();
    const std::string text = GetString(key, defaultText);
    std::vector<T> list;
    if (text == defaultText || !ParseInto(key, text, list))
        return defaultValue;
    return list;
}

template <class T>
void LocalCache::SetList(std::string_view key, const std::vector<T>& value)
{
    SetString(key, nlohmann::json(value).dump());
}

template <class K, class V>
std::map<K, V> LocalCache::GetDictionary(std::string_view key, const std::map<K, V>& defaultValue)
{
    auto toJson = [](const std::map<K, V>& map) {
        // Starting from an explicit object makes an empty map "{}"; a json value left without
        // members would be written as "null".
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [k, v] : map)
            object[KeyText(k)] = v;
        return object.dump();
    };
    const std::string defaultText = toJson(defaultValue);
    const std::string text = GetString(key, defaultText);
    if (text == defaultText)
        return defaultValue;
    // Read with text names first, because nlohmann json reads a map with number keys from an array
    // of pairs, not from an object.
    std::map<std::string, V> members;
    if (!ParseInto(key, text, members))
        return defaultValue;
    std::map<K, V> map;
    for (auto& [name, v] : members) {
        K k{};
        // One name that is no number rejects the whole dictionary, so a caller never gets a part
        // of it.
        if (!KeyFrom(name, k)) {
            spdlog::warn("Stored value of \"{}\" has the member \"{}\", not a number; the default is used", key, name);
            return defaultValue;
        }
        map.emplace(k, std::move(v));
    }
    return map;
}

template <class K, class V>
void LocalCache::SetDictionary(std::string_view key, const std::map<K, V>& value)
{
    // The json object sorts its names as text, so 2 and 10 are written as "10", "2". GetDictionary
    // builds its default text in the same way, which lets equal maps compare equal, and the
    // std::map it returns is in number order again.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [k, v] : value)
        object[KeyText(k)] = v;
    SetString(key, object.dump());
}

// The template bodies are in this .cpp, so other files can link only the element types
// instantiated here. A new type needs its line for both the Get and the Set.
template std::vector<int> LocalCache::GetList(std::string_view, const std::vector<int>&);
template void LocalCache::SetList(std::string_view, const std::vector<int>&);
template std::map<int, int> LocalCache::GetDictionary(std::string_view, const std::map<int, int>&);
template std::map<int, std::int64_t> LocalCache::GetDictionary(std::string_view, const std::map<int, std::int64_t>&);
template std::map<int, std::string> LocalCache::GetDictionary(std::string_view, const std::map<int, std::string>&);
template void LocalCache::SetDictionary(std::string_view, const std::map<int, int>&);
template void LocalCache::SetDictionary(std::string_view, const std::map<int, std::int64_t>&);
template void LocalCache::SetDictionary(std::string_view, const std::map<int, std::string>&);

} // namespace Vornhal
