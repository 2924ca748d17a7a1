#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace parkfuse::server {

// The service's configuration as systemd reads it (EnvironmentFile=): KEY=VALUE lines, "#" and ";"
// starting comments, a value in single quotes taken as it is, in double quotes with \" and \\.
// Admin commands read the same file, so that they act on the service's database by default.
class EnvironmentFile {
public:
    using Values = std::map<std::string, std::string>;

    // The values of the text; lines that are not assignments are skipped.
    static Values Parse(std::string_view text);
    // Nothing for a missing file; nullopt and `error` when it is there but cannot be read.
    static std::optional<Values> Read(const std::string& path, std::string& error);
    // The installed program's file (/etc/parkfuse/server.env beside /usr/bin); none in the build tree.
    static std::string InstalledPath();
};

} // namespace parkfuse::server
