/*
 * Serves the seeded service on a thread of its own from construction to destruction, with mNow as
 * its clock.
 */
#include "ClockedBackend.h"

#include "server/rules/GameTables.h"
#include "server/rules/RuleSettings.h"
#include "server/seed/Seed.h"

#include <chrono>

namespace parkfuse::test {

ClockedBackend::ClockedBackend(const std::filesystem::path& folder, const std::filesystem::path& tables, int64_t now)
    : mNow(now)
{
    const server::Seed seed = server::Seed::Load(PARKFUSE_SERVER_SEED);
    mDatabase = std::make_unique<server::Database>((folder / "server.sqlite3").string());
    seed.ApplyTo(*mDatabase);
    mService = std::make_unique<server::ApiService>(*mDatabase, server::AppRegistry(seed.apps),
        [this] { return mNow.load(); }, std::make_shared<const server::RuleBook>(server::GameTables::Load(tables)));
    mServer = std::make_unique<server::ApiServer>(*mService, server::ApiServer::Options{});
    // Port 0 lets the system pick a free one, which Url then reports.
    mPort = mServer->Bind("127.0.0.1", 0);
    mServing = std::thread([this] { mServer->Run(); });
    // Otherwise a test could send requests before the server runs.
    while (!mServer->IsRunning()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

ClockedBackend::~ClockedBackend()
{
    // Run must return first, or join would wait forever.
    mServer->Stop();
    mServing.join();
}

} // namespace parkfuse::test
