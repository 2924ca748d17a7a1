#pragma once

#include <filesystem>
#include <system_error>

// Header only: the backend service uses it without linking the engine.
namespace engine {

// The folder of the running program, symlinks resolved; empty when the system does not say.
inline std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program.parent_path();
}

} // namespace engine
