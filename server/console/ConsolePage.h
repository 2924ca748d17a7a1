#pragma once

#include "server/console/ConsoleRequest.h"

#include <string>
#include <string_view>

namespace parkfuse::server {

// One page of the console: what a GET of its path shows, and what a POST to it changes.
class ConsolePage {
public:
    virtual ~ConsolePage() = default;

    virtual std::string_view Path() const = 0;
    virtual std::string_view Title() const = 0;
    // The page's content inside the frame.
    virtual std::string Render(const ConsoleRequest& request) = 0;
    // Carries out the form's "do"; the default page takes no changes.
    virtual ConsoleOutcome Act(const ConsoleRequest& request);
};

} // namespace parkfuse::server
