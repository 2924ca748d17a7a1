#include "engine/app/LaunchHelp.h"

#include <CLI/CLI.hpp>

#include <string_view>
#include <utility>

namespace engine {

namespace {

// What each flag takes, in the words of the README; shown in place of CLI11's type names.
constexpr std::pair<std::string_view, std::string_view> kValueNames[] = {
    {"--script", "FILE|-"},  {"--data-dir", "DIR"},     {"--settings", "FILE"},  {"--backend", "URL"},
    {"--seed", "N"},         {"--dt", "SECONDS"},       {"--clock", "ISO-8601"}, {"--scene", "NAME"},
    {"--log-level", "LEVEL"}, {"--window", "WxH"},      {"--assets", "DIR[:DIR...]"},
    {"--set", "KEY=VALUE"},
};

constexpr const char* kFooter =
    "Settings come from the system's etc/parkfuse/settings.json (/etc for /usr/games), then\n"
    "settings.json in the data folder, then PARKFUSE_* environment variables (PARKFUSE_LOG_LEVEL for\n"
    "log_level), then these flags; --set gives any setting. The data folder is $XDG_DATA_HOME/parkfuse\n"
    "(by default ~/.local/share/parkfuse), PARKFUSE_DATA_DIR or --data-dir; one game at a time runs\n"
    "on it. The assets come from share/parkfuse beside the program's folder.\n"
    "More in parkfuse(6).";

} // namespace

void LaunchHelp::Describe(CLI::App& app)
{
    for (CLI::Option* option : app.get_options()) {
        // Nothing but the value name follows a flag's name: CLI11 would list the flags it excludes
        // or needs on the same line and push the description to the next.
        if (!option->get_excludes().empty() || !option->get_needs().empty())
            option->option_text(" ");
        for (const auto& [flag, value] : kValueNames)
            if (option->check_lname(std::string(flag.substr(2))))
                option->option_text(std::string(value));
    }
    app.get_option("--assets")->description("Asset folders, searched in order (default share/parkfuse beside bin/)");
    app.get_option("--version")->description("Print the version and exit");
    app.get_option("--help")->description("Print this help and exit");
    app.footer(kFooter);
}

} // namespace engine
