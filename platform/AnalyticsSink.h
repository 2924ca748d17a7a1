#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {

// The desktop's analytics service: every event is appended as one JSON line to a file
// (`analytics.jsonl` in the data folder) and kept for the run, so a driver can list them.
//   {"app":"parkfuse-desktop","channel":"GooglePlay","event":"video_click","kind":"count"}
//   {"app":...,"event":"level_car","kind":"label","value":"7"}
class AnalyticsSink {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // `file` empty: events are only kept in memory.
    AnalyticsSink(std::string appKey, std::string channel, std::filesystem::path file);

    void Count(const std::string& eventId);
    void Label(const std::string& eventId, const std::string& value);

    // Every event so far, oldest first, as written.
    const std::vector<nlohmann::json>& Sent() const { return mSent; }

private:
    void Record(nlohmann::json event);

    std::string mAppKey;
    std::string mChannel;
    std::filesystem::path mFile;
    std::ofstream mOut;
    bool mWarned = false;
    std::vector<nlohmann::json> mSent;
};

} // namespace platform
