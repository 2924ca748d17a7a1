/*
 * Refuses changes for pages that don't override Act; the empty back returns the browser to the
 * page itself.
 */
#include "server/console/ConsolePage.h"

namespace parkfuse::server {

ConsoleOutcome ConsolePage::Act(const ConsoleRequest&)
{
    return {"This page changes nothing.", true, {}};
}

} // namespace parkfuse::server
