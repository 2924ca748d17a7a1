/*
 * Reads and writes this install's cloud bookkeeping as one JSON string in the local store.
 */
#include "game/backend/CloudSaveRecord.h"

#include "game/data/FieldReader.h"
#include "game/persistence/LocalCache.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

CloudSaveRecord CloudSaveRecord::Load()
{
    CloudSaveRecord record;
    const std::string text = LocalCache::GetString(STORE_KEY, "");
    if (text.empty())
        return record;
    std::vector<std::string> errors;
    // With exceptions turned off, bad text gives a discarded value instead of a throw, and the
    // field reader then works on that.
    const auto stored = nlohmann::json::parse(text, nullptr, false);
    FieldReader fields(stored, std::string(STORE_KEY), errors);
    fields.Get("lastUploadAt", record.lastUploadAt);
    fields.Get("base", record.base);
    LogDataErrors(errors);
    return record;
}

void CloudSaveRecord::Store() const
{
    LocalCache::SetString(STORE_KEY, nlohmann::json{{"lastUploadAt", lastUploadAt}, {"base", base}}.dump());
}

} // namespace Vornhal
