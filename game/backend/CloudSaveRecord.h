#pragma once

#include <cstdint>
#include <string_view>

namespace Vornhal {

// What this install knows of its progress in the cloud, kept in the local store (and never in a
// save: it belongs to the install): when it last uploaded, and the save its progress grew from
// (its last upload, or the save it restored). Stored as JSON {"lastUploadAt", "base"}.
struct CloudSaveRecord {
    static constexpr std::string_view STORE_KEY = "CloudSave";

    std::int64_t lastUploadAt = 0; // the save's own time, Unix seconds; 0: never
    std::int64_t base = 0;         // the server's id of that save; 0: none known

    // An unreadable record reads as none (one log line): the next upload makes it again.
    static CloudSaveRecord Load();
    void Store() const;
};

} // namespace Vornhal
