/*
 * Turns strings into cached textures and pixel measurements through SDL_ttf. Text is decoded into
 * code points and cut into runs, each set in the first face that has its glyphs; measuring adds up
 * the run widths, while rendering blits the runs side by side onto one surface. Fonts, widths and
 * textures sit in maps keyed with the pixel size, so a new scale makes new entries. EndFrame
 * advances the frame counter that Render stamps on textures, and evicts by it. The cache owns the
 * textures, so a handle from Render is good only until its entry is evicted or ClearTextures runs.
 */
#include "engine/render/FontLibrary.h"

#include "engine/render/DrawList.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// Counted in EndFrame calls, not in time.
constexpr long kUnusedFrames = 300;
constexpr std::size_t kWidthsKept = 4096; // measured texts remembered before starting afresh
// Below this many textures nothing is evicted; above it, recent or still drawn ones may keep the
// cache larger.
constexpr std::size_t kCacheSoftLimit = 256;

// Fontconfig answers with its nearest match, which may be another family than the one asked for.
// An empty string means no file was found.
std::string FindFontFile(FcConfig* config, const char* family)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (pattern == nullptr)
        return {};
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path belongs to `match`, so it is copied out before the pattern is destroyed.
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// The next code point of UTF-8 text at `i` (advancing it); bad bytes read as U+FFFD.
Uint32 NextCodePoint(std::string_view s, std::size_t& i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A stray continuation byte or a sequence cut off by the end consumes one byte, so a caller's
    // loop still moves forward.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For E4 B8 AD, `extra` is 2 and the mask 0x0F:
    // 4, then 0x138, then 0x4E2D.
    Uint32 cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

} // namespace

FontLibrary::FontLibrary(SDL_Renderer* renderer) : mRenderer(renderer)
{
    // Returning here leaves mFaces empty, which makes Available() false and the other methods take
    // their fallbacks.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        spdlog::error("SDL_ttf: {}", TTF_GetError());
        return;
    }
    // An own configuration, freed again: the library's default one lives until exit.
    FcConfig* config = FcInitLoadConfigAndFonts();
    for (const char* family : {"DejaVu Sans", "WenQuanYi Micro Hei"}) {
        std::string file = config != nullptr ? FindFontFile(config, family) : std::string();
        // Both families can resolve to the same file, and a second copy would add no glyphs.
        if (!file.empty() && std::find(mFaces.begin(), mFaces.end(), file) == mFaces.end())
            mFaces.push_back(std::move(file));
    }
    if (config != nullptr)
        FcConfigDestroy(config);
    if (mFaces.empty())
        spdlog::error("No fonts found through fontconfig; text will not show");
}

FontLibrary::~FontLibrary()
{
    // Textures belong to the renderer, so it must still exist when this runs.
    ClearTextures();
    for (auto& [key, font] : mFonts)
        TTF_CloseFont(font);
    // TTF stays initialised: other libraries (and the next application in tests) may share it.
}

TTF_Font* FontLibrary::Font(std::size_t face, int pixelSize)
{
    // Clamped before the key is built, so sizes 600 and 512 share one font.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(face, pixelSize);
    if (const auto it = mFonts.find(key); it != mFonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(mFaces[face].c_str(), pixelSize);
    if (font == nullptr)
        spdlog::error("Font {}: {}", mFaces[face], TTF_GetError());
    else
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so it is neither retried nor logged again on each call.
    mFonts.emplace(key, font);
    return font;
}

std::vector<FontLibrary::Run> FontLibrary::Split(std::string_view utf8, int pixelSize)
{
    std::vector<Run> runs;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const Uint32 cp = NextCodePoint(utf8, i);
        // Face 0 also takes code points that no face provides. Callers check Available() first,
        // because this index is used on mFaces.
        std::size_t face = 0;
        for (std::size_t f = 0; f < mFaces.size(); ++f) {
            TTF_Font* font = Font(f, pixelSize);
            if (font != nullptr && TTF_GlyphIsProvided32(font, cp) != 0) {
                face = f;
                break;
            }
        }
        if (!runs.empty() && runs.back().face == face)
            runs.back().text.append(utf8.substr(start, i - start));
        else
            runs.push_back({std::string(utf8.substr(start, i - start)), face});
    }
    return runs;
}

int FontLibrary::Measure(std::string_view utf8, int pixelSize)
{
    if (!Available())
        return 0;
    // Texts are laid out again whenever their size or scale moves (a pulsing button): the same
    // few strings and sizes come back frame after frame.
    auto key = std::make_pair(std::string(utf8), pixelSize);
    if (const auto it = mWidths.find(key); it != mWidths.end())
        return it->second;
    int total = 0;
    for (const auto& run : Split(utf8, pixelSize)) {
        int w = 0;
        if (TTF_Font* font = Font(run.face, pixelSize); font != nullptr && TTF_SizeUTF8(font, run.text.c_str(), &w, nullptr) == 0)
            total += w;
    }
    // Dropping everything at once bounds the map without tracking use; widths are simply measured
    // again.
    if (mWidths.size() >= kWidthsKept)
        mWidths.clear();
    mWidths.emplace(std::move(key), total);
    return total;
}

int FontLibrary::LineHeight(int pixelSize)
{
    if (!Available())
        return pixelSize;
    TTF_Font* font = Font(0, pixelSize);
    return font != nullptr ? TTF_FontLineSkip(font) : pixelSize;
}

int FontLibrary::Ascent(int pixelSize)
{
    TTF_Font* font = Available() ? Font(0, pixelSize) : nullptr;
    return font != nullptr ? TTF_FontAscent(font) : pixelSize * 4 / 5;
}

Texture FontLibrary::Render(std::string_view utf8, int pixelSize)
{
    if (!Available() || utf8.empty())
        return {};
    if (const auto it = mCache.find(std::make_pair(std::string(utf8), pixelSize)); it != mCache.end()) {
        it->second.lastUse = mFrame;
        return it->second.texture;
    }
    const auto runs = Split(utf8, pixelSize);
    std::vector<SDL_Surface*> parts;
    int width = 0;
    int ascent = 0;
    int height = LineHeight(pixelSize);
    for (const auto& run : runs) {
        TTF_Font* font = Font(run.face, pixelSize);
        SDL_Surface* s = font != nullptr ? TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        // Null results are kept so that `parts` and `runs` share indices.
        parts.push_back(s);
        if (s != nullptr) {
            width += s->w;
            ascent = std::max(ascent, TTF_FontAscent(font));
        }
    }
    // Needs the largest ascent, hence a second pass. With ascents 19 and 22 and run heights 24 and
    // 28, the runs end at 27 and 28.
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (parts[i] != nullptr)
            height = std::max(height, ascent - TTF_FontAscent(Font(runs[i].face, pixelSize)) + parts[i]->h);
    Texture texture;
    if (width > 0) {
        SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (line != nullptr) {
            SDL_FillRect(line, nullptr, 0);
            int x = 0;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (parts[i] == nullptr)
                    continue;
                // Same baseline for every face.
                SDL_Rect at{x, ascent - TTF_FontAscent(Font(runs[i].face, pixelSize)), parts[i]->w, parts[i]->h};
                // Blending onto the transparent line would multiply the white by its alpha now and
                // again when drawn, darkening glyph edges; a plain copy keeps colour and alpha.
                SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
                SDL_BlitSurface(parts[i], nullptr, line, &at);
                x += parts[i]->w;
            }
            texture = Texture::Wrap(SDL_CreateTextureFromSurface(mRenderer, line), line->w, line->h);
            if (texture.handle != nullptr)
                SDL_SetTextureBlendMode(texture.handle, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(line);
        }
    }
    for (SDL_Surface* s : parts)
        SDL_FreeSurface(s);
    // An empty result is cached as well, so a string that failed is not tried again until its
    // entry goes.
    mCache[std::make_pair(std::string(utf8), pixelSize)] = {texture, mFrame};
    return texture;
}

void FontLibrary::EndFrame(const DrawList& drawn)
{
    ++mFrame;
    if (mCache.size() < kCacheSoftLimit)
        return;
    std::vector<std::uint64_t> inUse;
    for (const DrawCommand& c : drawn.Commands())
        inUse.push_back(c.texture.serial);
    // Sorted for the binary search below.
    std::sort(inUse.begin(), inUse.end());
    for (auto it = mCache.begin(); it != mCache.end();) {
        // Text last rendered at frame 100 survives frame 400 and can go at 401.
        if (mFrame - it->second.lastUse > kUnusedFrames &&
            !std::binary_search(inUse.begin(), inUse.end(), it->second.texture.serial)) {
            SDL_DestroyTexture(it->second.texture.handle);
            it = mCache.erase(it);
        } else {
            ++it;
        }
    }
}

// Fonts and widths stay, as they do not depend on the renderer. Draw lists that still hold these
// textures must not be drawn afterwards.
void FontLibrary::ClearTextures()
{
    for (auto& [key, cached] : mCache)
        SDL_DestroyTexture(cached.texture.handle);
    mCache.clear();
}

} // namespace engine
