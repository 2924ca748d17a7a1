#pragma once

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"

#include <optional>
#include <string>

namespace engine {

// From the command line to application parts: makes the data folder, loads the settings (and
// applies their log level unless --log-level was given), opens the preference store
// (prefs.sqlite3 in the data folder), picks the wall clock (a fake one in headless runs or with
// --clock, starting at --clock or now), the asset roots, the seed and the frame time.
// Null and `error` (one sentence) when the game cannot start.
std::optional<ApplicationParts> PrepareApplication(const LaunchOptions& options, std::string& error);

// Logs why the game cannot start and, in a windowed run, shows it in a message box too: a game
// started from the desktop's menu has no terminal to read.
void ReportStartFailure(const LaunchOptions& options, const std::string& error);

// Runs headless under the automation driver (--headless, --script FILE or "-") or windowed;
// returns the exit code.
int RunApplication(Application& app, const LaunchOptions& options);

} // namespace engine
