/*
 * Works out where the game keeps its data and checks that a folder can be used for it.
 * DefaultDataFolder only computes a path; nothing is created on disk until EnsureFolder is called
 * with a folder.
 */
#include "engine/app/DataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

std::filesystem::path HomeFolder()
{
    // An empty HOME counts as missing and falls through to the password database, then to the
    // current directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

} // namespace

std::filesystem::path DefaultDataFolder()
{
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / "parkfuse";
    return HomeFolder() / ".local" / "share" / "parkfuse";
}

bool EnsureFolder(const std::filesystem::path& dir, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        error = "Cannot create the data folder " + dir.string() + ": "
            + (ec ? ec.message() : std::string("a file of that name is in the way")) + ".";
        return false;
    }
    // Adding files to a folder takes both write and search permission, and a folder that already
    // existed may lack either.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "The data folder " + dir.string() + " is not writable.";
        return false;
    }
    return true;
}

} // namespace engine
