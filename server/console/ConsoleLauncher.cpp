/*
 * Runs a ConsoleServer on a thread of its own. Start binds, launches the thread and returns once
 * the server runs or has already ended; Stop ends the loop, joins the thread and frees the server.
 * The two threads meet in mFinished, which the server thread sets when Run returns.
 */
#include "server/console/ConsoleLauncher.h"

#include "server/api/ApiService.h"
#include "server/console/PasswordHash.h"
#include "server/store/ConsolePasswordStore.h"

#include <chrono>
#include <cstdlib>

namespace parkfuse::server {

ConsoleLauncher::~ConsoleLauncher()
{
    Stop();
}

std::string ConsoleLauncher::PasswordHash(Database& database)
{
    const char* password = std::getenv(kPasswordVariable);
    // A variable that is set but empty counts as unset, so the stored hash is used.
    if (password != nullptr && *password != '\0') {
        return PasswordHash::Make(password);
    }
    return ConsolePasswordStore(database).Load().value_or("");
}

int ConsoleLauncher::Start(Database& database, std::string passwordHash, const std::string& host, int port,
    const HttpFront::Options& options)
{
    mServer = std::make_unique<ConsoleServer>(database, std::move(passwordHash), &ApiService::SystemNow,
        ConsoleServer::FrontOptions(options));
    // Bound on the caller's thread, so a failure is thrown to the caller before any thread exists.
    const int bound = mServer->Bind(host, port);
    mThread = std::thread([this] {
        mServer->Run();
        mFinished = true;
    });
    // Testing mFinished too keeps this from waiting forever when Run returns at once.
    while (!mServer->IsRunning() && !mFinished) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bound;
}

void ConsoleLauncher::Stop()
{
    if (!mThread.joinable()) {
        return;
    }
    // A stop that comes before the accept loop has started is repeated until it ends.
    while (!mFinished) {
        mServer->Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The thread uses mServer until it ends, so the join must come before the reset.
    mThread.join();
    mServer.reset();
}

} // namespace parkfuse::server
