#include "game/backend/BackendHost.h"

namespace Vornhal {

std::string BackendHost(const std::string& url)
{
    // A base URL may carry a user name or a path that is nobody's business.
    std::string host = url;
    if (const auto scheme = host.find("://"); scheme != std::string::npos)
        host.erase(0, scheme + 3);
    if (const auto path = host.find_first_of("/?#"); path != std::string::npos)
        host.erase(path);
    if (const auto user = host.rfind('@'); user != std::string::npos)
        host.erase(0, user + 1);
    return host;
}

} // namespace Vornhal
