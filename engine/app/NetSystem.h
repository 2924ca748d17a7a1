#pragma once

#include "engine/app/EngineSystem.h"
#include "engine/net/HttpClient.h"

namespace engine {

// The application's HTTP client, moved on once a frame at the start of the frame (before the
// routines that wait for replies), so no frame ever waits on the network. Headless runs, whose
// frames follow one another as fast as they can, are the exception: while a request is in
// flight a frame lasts up to its own frame time in real time, so game time never runs ahead of
// the replies it waits for.
class NetSystem final : public EngineSystem {
public:
    // The system of `app`, added on first use.
    static NetSystem& Of(Application& app);

    parkfuse::net::HttpClient& Client() { return mClient; }
    void OnInput(Application& app) override;

private:
    parkfuse::net::HttpClient mClient;
};

} // namespace engine
