#pragma once

#include "engine/render/Texture.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class DrawList;

// Text through SDL2_ttf with fonts found by fontconfig: DejaVu Sans first, and per glyph a CJK
// fallback (WenQuanYi Micro Hei) for what the first lacks. Sizes are in output pixels: callers
// multiply reference sizes by the view scale so text is rasterised at the resolution it shows.
// Rendered strings are cached (white; tinted when drawn) and dropped when unused for a while.
class FontLibrary {
public:
    explicit FontLibrary(SDL_Renderer* renderer);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool Available() const { return !mFaces.empty(); }
    // Width of one line of text in pixels.
    int Measure(std::string_view utf8, int pixelSize);
    int LineHeight(int pixelSize);
    int Ascent(int pixelSize);
    // One line of text as a white texture; empty text gives none.
    Texture Render(std::string_view utf8, int pixelSize);

    // Frees strings not rendered for a while, except those `drawn` still uses (a frame may copy
    // commands recorded long ago); the view system calls it once a recorded frame.
    void EndFrame(const DrawList& drawn);
    void ClearTextures();
    std::size_t CachedCount() const { return mCache.size(); }

private:
    struct Run {
        std::string text;
        std::size_t face;
    };
    struct Cached {
        Texture texture;
        long lastUse = 0;
    };
    TTF_Font* Font(std::size_t face, int pixelSize);
    std::vector<Run> Split(std::string_view utf8, int pixelSize);

    SDL_Renderer* mRenderer;
    std::vector<std::string> mFaces; // font files, primary first
    std::map<std::pair<std::size_t, int>, TTF_Font*> mFonts;
    std::map<std::pair<std::string, int>, Cached, std::less<>> mCache;
    std::map<std::pair<std::string, int>, int, std::less<>> mWidths; // Measure's answers
    long mFrame = 0;
};

} // namespace engine
