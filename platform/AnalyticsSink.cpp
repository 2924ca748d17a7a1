/*
 * Builds a JSON object for each event, stamps it with the app key and channel, appends it to the
 * file and keeps it in memory. Record does this for both Count and Label, and a failed write does
 * not keep the event out of the list.
 */
#include "platform/AnalyticsSink.h"

#include <spdlog/spdlog.h>

namespace platform {

AnalyticsSink::AnalyticsSink(std::string appKey, std::string channel, std::filesystem::path file)
    : mAppKey(std::move(appKey)), mChannel(std::move(channel)), mFile(std::move(file))
{
    // Append mode keeps the lines of earlier runs; binary mode keeps '\n' untranslated on Windows.
    if (!mFile.empty())
        mOut.open(mFile, std::ios::app | std::ios::binary);
}

void AnalyticsSink::Count(const std::string& eventId)
{
    Record({{"event", eventId}, {"kind", "count"}});
}

void AnalyticsSink::Label(const std::string& eventId, const std::string& value)
{
    Record({{"event", eventId}, {"kind", "label"}, {"value", value}});
}

void AnalyticsSink::Record(nlohmann::json event)
{
    event["app"] = mAppKey;
    event["channel"] = mChannel;
    // With the replace handler, invalid UTF-8 in a value becomes a replacement character; the
    // default handler would throw.
    if (mOut.is_open()) {
        // Flushed line by line: a killed game keeps every event it sent.
        mOut << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        mOut.flush();
    }
    // Tested after the flush, when a buffered write error has shown itself, and reported once per
    // sink.
    if (!mFile.empty() && !mOut.good() && !mWarned) {
        spdlog::warn("Analytics events cannot be written to {}", mFile.string());
        mWarned = true;
    }
    mSent.push_back(std::move(event));
}

} // namespace platform
