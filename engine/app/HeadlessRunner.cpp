/*
 * Feeds input lines to the automation driver one by one and prints its replies.
 */
#include "engine/app/HeadlessRunner.h"

#include "engine/app/Application.h"
#include "engine/app/AutomationDriver.h"

#include <istream>
#include <ostream>
#include <string>

namespace engine {

int HeadlessRunner::Run()
{
    std::string line;
    // Finished is tested before reading, so lines after the finishing command stay unread.
    while (!mApp.Driver().Finished() && std::getline(mIn, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        mOut << mApp.Driver().ExecuteLine(line) << '\n' << std::flush;
    }
    mApp.Quit(); // no-op after "quit"
    return 0;
}

} // namespace engine
