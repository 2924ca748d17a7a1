// parkfuse_iconrender: draws an SVG icon into a hicolor icon tree as PNG files.
//   parkfuse_iconrender ICON.svg OUT_DIR NAME SIZE...   writes OUT_DIR/SIZExSIZE/apps/NAME.png
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: parkfuse_iconrender ICON.svg OUT_DIR NAME SIZE...\n");
    return 2;
}

// The number must fill the whole text: "64px" parses as 64 but stops before the end and is
// refused, as are 0, -5 and 4097. The size may have been changed even when the result is false, so
// use it only on success.
bool ParseSize(const std::string& text, int& size)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size > 0 && size <= 4096;
}

bool Render(const std::string& svg, int size, const std::filesystem::path& out)
{
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    if (rw == nullptr) {
        std::fprintf(stderr, "parkfuse_iconrender: cannot read %s: %s\n", svg.c_str(), SDL_GetError());
        return false;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(rw, size, size);
    // The loader leaves the stream open, so it is closed here, before the null check, to cover
    // both outcomes.
    SDL_RWclose(rw);
    if (picture == nullptr) {
        std::fprintf(stderr, "parkfuse_iconrender: %s is no SVG picture: %s\n", svg.c_str(), IMG_GetError());
        return false;
    }
    std::error_code ec;
    // The error code is not examined, because a folder that could not be made shows up as a failed
    // save just below.
    std::filesystem::create_directories(out.parent_path(), ec);
    const bool saved = IMG_SavePNG(picture, out.c_str()) == 0;
    if (!saved)
        std::fprintf(stderr, "parkfuse_iconrender: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    SDL_FreeSurface(picture);
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Picture, folder, name and at least one size; the program's own name has already been dropped
    // from args.
    if (args.size() < 4)
        return Usage();
    // All sizes are parsed before anything is drawn, so a bad one ends with status 2 and leaves no
    // files behind. A failed drawing ends with 1 and keeps the sizes already written.
    std::vector<int> sizes;
    for (std::size_t i = 3; i < args.size(); ++i) {
        int size = 0;
        if (!ParseSize(args[i], size)) {
            std::fprintf(stderr, "parkfuse_iconrender: a size is a whole number of pixels, not '%s'\n",
                         args[i].c_str());
            return 2;
        }
        sizes.push_back(size);
    }
    for (const int size : sizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (!Render(args[0], size, std::filesystem::path(args[1]) / folder / "apps" / (args[2] + ".png")))
            return 1;
    }
    return 0;
}
