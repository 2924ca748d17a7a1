#pragma once

#include <SDL_pixels.h>

#include <cstdint>

namespace engine {

// Blends rows of 32-bit pixels (ARGB8888, or RGB888 on a target without alpha, whose top byte
// then comes out zero) with the integer steps of SDL's blended copy: one pixel at a time, four
// (SSE2) or eight (AVX2, when the CPU has it; fills stay at four) at once, each giving the same
// pixels.
class RowBlender {
public:
    enum class Width { One, Four, Eight };
    // The widest this build has on this CPU.
    static Width Widest();
    // `width`, or the widest there is when that is narrower.
    explicit RowBlender(Width width = Widest());
    Width Used() const { return mWidth; }

    // `count` texels of `src` (ARGB8888), tinted, onto `count` pixels of `dst`.
    void Copy(std::uint32_t* dst, const std::uint32_t* src, int count, SDL_Color tint, bool alpha) const;
    // `count` texels of `src` (ARGB8888) untinted onto `count` pixels of `dst`, as SDL blends a
    // texture whose red and blue are swapped against the target's (an ABGR8888 picture onto an
    // RGB888 or ARGB8888 surface): its own steps, which differ from the tinted copy's.
    void CopyPlain(std::uint32_t* dst, const std::uint32_t* src, int count) const;
    // One colour onto `count` pixels of `dst`, as a picture of that one texel untinted: the
    // colour's weighed part is the same for every pixel, only the target's is multiplied.
    void Fill(std::uint32_t* dst, int count, SDL_Color colour, bool alpha) const;

private:
    Width mWidth;
};

} // namespace engine
