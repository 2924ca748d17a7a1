#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class PrefStore;
}

namespace Vornhal {

// The player's progress as the preference store holds it (keys hashed, values encrypted, plain
// keys plain), to be kept elsewhere and put back whole: a cloud save, or a progress kept aside.
// The keys of the install itself (its account id, its outbox of diamond changes, its cloud-save
// bookkeeping) are not progress: the caller names them, and they stay as they are on both sides.
//
// Text form: {"format": 1, "savedAt": UNIX SECONDS, "check": TEXT, "entries": {KEY: VALUE}}.
// "check" is a known text encrypted with the store's cipher, so that a save made under another
// cipher key is refused instead of read as garbage.
class ProgressSnapshot {
public:
    using Entries = std::map<std::string, std::string>;
    using Keys = std::set<std::string, std::less<>>;

    static constexpr int FORMAT = 1;

    std::int64_t savedAt = 0;
    Entries entries;

    // The store's entries now, without `deviceKeys`. Outside a transaction it holds only whole
    // actions: each one commits all at once.
    static ProgressSnapshot Take(const engine::PrefStore& store, const Keys& deviceKeys, std::int64_t savedAt);
    std::string ToText() const;
    // A save this build can put back; none, with `why` in one sentence, for anything else.
    static std::optional<ProgressSnapshot> Parse(std::string_view text, std::string& why);

    // Makes the store hold this progress: its entries, and of the others only `deviceKeys`.
    // Call inside the StoreTransaction that carries the rest of the change.
    void ApplyTo(engine::PrefStore& store, const Keys& deviceKeys) const;
};

} // namespace Vornhal
