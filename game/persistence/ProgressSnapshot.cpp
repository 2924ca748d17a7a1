/*
 * Copies the store's entries into a snapshot, turns that into JSON text and back, and writes it
 * over a store again. Keys and values travel in their stored form, with no decryption on the way;
 * only the check text is encrypted and decrypted here. Parse builds a snapshot only after its
 * header checks have passed, so ApplyTo gets whole ones.
 */
#include "game/persistence/ProgressSnapshot.h"

#include "engine/prefs/PrefStore.h"
#include "game/persistence/EncryptHelper.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

namespace {

// Changing this text makes Parse refuse the saves written before.
constexpr std::string_view kCheckText = "parkfuse progress";

} // namespace

ProgressSnapshot ProgressSnapshot::Take(const engine::PrefStore& store, const Keys& deviceKeys, std::int64_t savedAt)
{
    ProgressSnapshot snapshot;
    snapshot.savedAt = savedAt;
    for (auto& [key, value] : store.Entries())
        if (deviceKeys.find(key) == deviceKeys.end())
            snapshot.entries.emplace(std::move(key), std::move(value));
    return snapshot;
}

std::string ProgressSnapshot::ToText() const
{
    return nlohmann::json{{"format", FORMAT},
                          {"savedAt", savedAt},
                          {"check", EncryptHelper::Encrypt(kCheckText)},
                          {"entries", entries}}
        .dump();
}

std::optional<ProgressSnapshot> ProgressSnapshot::Parse(std::string_view text, std::string& why)
{
    const auto save = nlohmann::json::parse(text, nullptr, false);
    if (!save.is_object()) {
        why = "The save is not readable.";
        return std::nullopt;
    }
    const auto format = save.find("format");
    if (format == save.end() || !format->is_number_integer() || format->get<std::int64_t>() != FORMAT) {
        why = "The save was made by another version of the game.";
        return std::nullopt;
    }
    const auto check = save.find("check");
    // A failed decryption gives an empty optional, which is unequal to the expected text and so is
    // refused like a wrong one.
    if (check == save.end() || !check->is_string() ||
        EncryptHelper::Decrypt(check->get<std::string>()) != std::optional<std::string>(kCheckText)) {
        why = "The save was made with another store key.";
        return std::nullopt;
    }
    const auto savedAt = save.find("savedAt");
    const auto entries = save.find("entries");
    if (savedAt == save.end() || !savedAt->is_number_integer() || entries == save.end() || !entries->is_object()) {
        why = "The save is not readable.";
        return std::nullopt;
    }
    ProgressSnapshot snapshot;
    snapshot.savedAt = savedAt->get<std::int64_t>();
    for (const auto& [key, value] : entries->items()) {
        // One bad entry refuses the whole save, so that progress is not put back in part.
        if (key.empty() || !value.is_string()) {
            why = "The save is not readable.";
            return std::nullopt;
        }
        snapshot.entries.emplace(key, value.get<std::string>());
    }
    return snapshot;
}

// With a and b plus the device key d in the store, and b and c in the snapshot, a is deleted, b
// and c are written and d stays. A device key found in the snapshot is skipped too.
void ProgressSnapshot::ApplyTo(engine::PrefStore& store, const Keys& deviceKeys) const
{
    for (const auto& [key, value] : store.Entries())
        if (deviceKeys.find(key) == deviceKeys.end() && entries.find(key) == entries.end())
            store.Delete(key);
    for (const auto& [key, value] : entries)
        if (deviceKeys.find(key) == deviceKeys.end())
            store.SetString(key, value);
}

} // namespace Vornhal
