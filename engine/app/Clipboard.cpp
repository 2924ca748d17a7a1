/*
 * Keeps copied text inside the program and mirrors it to the desktop's clipboard when SDL runs on
 * a real display, so copy and paste also work in headless runs.
 */
#include "engine/app/Clipboard.h"

#include "engine/app/Application.h"

#include <SDL.h>

namespace engine {

bool Clipboard::HasDisplay()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    return name != "dummy" && name != "offscreen";
}

Clipboard& Clipboard::Of(Application& app)
{
    if (auto* found = app.FindSystem<Clipboard>())
        return *found;
    // The cast holds because AddSystem returns the very object it was given.
    return static_cast<Clipboard&>(app.AddSystem(std::make_unique<Clipboard>()));
}

void Clipboard::SetText(const std::string& text)
{
    mText = text;
    if (HasDisplay())
        SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::GetText() const
{
    if (HasDisplay() && SDL_HasClipboardText() == SDL_TRUE) {
        // SDL allocates this string, so it is copied before SDL_free releases it.
        char* text = SDL_GetClipboardText();
        std::string copy = text != nullptr ? text : "";
        SDL_free(text);
        return copy;
    }
    return mText;
}

} // namespace engine
