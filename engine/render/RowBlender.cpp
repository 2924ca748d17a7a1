#include "engine/render/RowBlender.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// SDL's rounding: a product of two bytes brought back to a byte by truncating division.
constexpr std::uint32_t Scale(std::uint32_t a, std::uint32_t b)
{
    return a * b / 255u;
}

// SDL's steps for a blended copy: tint, weigh by the tinted alpha, then add what the alpha leaves
// of the target. Scaling by 255 changes nothing, so an untinted channel or a full alpha needs no
// test of its own.
template <bool kAlpha>
void CopyOne(std::uint32_t* dst, const std::uint32_t* src, int count, SDL_Color tint)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = src[i];
        const std::uint32_t d = dst[i];
        const std::uint32_t a = Scale(s >> 24, tint.a);
        const std::uint32_t keep = 255u - a;
        const std::uint32_t r = Scale(Scale((s >> 16) & 0xFFu, tint.r), a) + Scale(keep, (d >> 16) & 0xFFu);
        const std::uint32_t g = Scale(Scale((s >> 8) & 0xFFu, tint.g), a) + Scale(keep, (d >> 8) & 0xFFu);
        const std::uint32_t b = Scale(Scale(s & 0xFFu, tint.b), a) + Scale(keep, d & 0xFFu);
        std::uint32_t out = (r << 16) | (g << 8) | b;
        if constexpr (kAlpha)
            out |= (a + Scale(keep, d >> 24)) << 24;
        dst[i] = out; // a surface without alpha gets a zero top byte, as from SDL
    }
}

// A fill's colour weighed by its alpha, per channel, and what the alpha leaves of the target.
struct FillParts {
    std::uint32_t keep;
    std::uint32_t a, r, g, b;
};

FillParts PartsOf(SDL_Color c)
{
    return {255u - c.a, c.a, Scale(c.r, c.a), Scale(c.g, c.a), Scale(c.b, c.a)};
}

template <bool kAlpha>
void FillOne(std::uint32_t* dst, int count, const FillParts& p)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t d = dst[i];
        std::uint32_t out = ((p.r + Scale(p.keep, (d >> 16) & 0xFFu)) << 16) |
                            ((p.g + Scale(p.keep, (d >> 8) & 0xFFu)) << 8) | (p.b + Scale(p.keep, d & 0xFFu));
        if constexpr (kAlpha)
            out |= (p.a + Scale(p.keep, d >> 24)) << 24;
        dst[i] = out;
    }
}

// SDL's blit of an untinted blended copy between 32-bit formats that differ only in the order of
// red and blue (the pictures' ABGR8888 onto the window's RGB888 or ARGB8888): red and blue are
// weighed together in one word and every product is brought back by `>> 8`, not divided by 255;
// a clear texel leaves the target, an opaque one replaces it. In the texels' ARGB order the steps
// are these; the top byte is worked out on a target without alpha too, as SDL does.
std::uint32_t PlainOne(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t alpha = s >> 24;
    if (alpha == 0)
        return d;
    if (alpha == 255)
        return s;
    const std::uint32_t d1 = d & 0xFF00FFu;
    const std::uint32_t g = d & 0xFF00u;
    const std::uint32_t rb = (d1 + (((s & 0xFF00FFu) - d1) * alpha >> 8)) & 0xFF00FFu;
    const std::uint32_t gg = (g + (((s & 0xFF00u) - g) * alpha >> 8)) & 0xFF00u;
    const std::uint32_t a = alpha + ((d >> 24) * (alpha ^ 0xFFu) >> 8);
    return rb | gg | (a << 24);
}

void PlainRow(std::uint32_t* dst, const std::uint32_t* src, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = PlainOne(src[i], dst[i]);
}

#if defined(__SSE2__)
// The low 32 bits of each lane's product (SSE2 multiplies only two lanes at a time).
__m128i Mul32(__m128i x, __m128i y)
{
    const __m128i even = _mm_mul_epu32(x, y);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(x, 32), _mm_srli_epi64(y, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// PlainOne on four pixels, in 32-bit lanes with the same wrap-around.
void PlainFour(std::uint32_t* dst, const std::uint32_t* src, int count)
{
    const __m128i rbMask = _mm_set1_epi32(0xFF00FF);
    const __m128i gMask = _mm_set1_epi32(0xFF00);
    const __m128i full = _mm_set1_epi32(0xFF);
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        if (_mm_movemask_epi8(clear) == 0xFFFF)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i d1 = _mm_and_si128(d, rbMask);
        const __m128i g = _mm_and_si128(d, gMask);
        const __m128i rb = _mm_and_si128(
            _mm_add_epi32(d1, _mm_srli_epi32(Mul32(_mm_sub_epi32(_mm_and_si128(s, rbMask), d1), alpha), 8)), rbMask);
        const __m128i gg = _mm_and_si128(
            _mm_add_epi32(g, _mm_srli_epi32(Mul32(_mm_sub_epi32(_mm_and_si128(s, gMask), g), alpha), 8)), gMask);
        const __m128i a =
            _mm_add_epi32(alpha, _mm_srli_epi32(Mul32(_mm_srli_epi32(d, 24), _mm_xor_si128(alpha, full)), 8));
        const __m128i blended = _mm_or_si128(_mm_or_si128(rb, gg), _mm_slli_epi32(a, 24));
        const __m128i opaque = _mm_cmpeq_epi32(alpha, full);
        const __m128i kept = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
        const __m128i out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, kept));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    PlainRow(dst + i, src + i, count - i);
}

// x / 255 for every x up to 255 * 255, in each 16-bit lane.
__m128i Div255(__m128i x)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// The copy's steps on two pixels, a channel in each 16-bit lane (B, G, R, A).
__m128i CopyTwo(__m128i s, __m128i d, __m128i tint)
{
    s = Div255(_mm_mullo_epi16(s, tint));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    // The alpha lane is weighed by 255, which keeps it.
    const __m128i weight = _mm_or_si128(_mm_and_si128(alpha, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)),
                                        _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return _mm_add_epi16(Div255(_mm_mullo_epi16(s, weight)), Div255(_mm_mullo_epi16(d, keep)));
}

// Two pixels' worth of per-channel values, in the lanes' order.
__m128i Lanes(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    const auto A = static_cast<short>(a), R = static_cast<short>(r), G = static_cast<short>(g), B = static_cast<short>(b);
    return _mm_set_epi16(A, R, G, B, A, R, G, B);
}

template <bool kAlpha>
void CopyFour(std::uint32_t* dst, const std::uint32_t* src, int count, SDL_Color tint)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = Lanes(tint.a, tint.r, tint.g, tint.b);
    const __m128i mask = _mm_set1_epi32(kAlpha ? -1 : 0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i out = d;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) {
            if constexpr (kAlpha)
                continue; // four clear texels leave the target as it was
        } else {
            const __m128i low = CopyTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), t);
            const __m128i high = CopyTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), t);
            out = _mm_packus_epi16(low, high);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(out, mask));
    }
    CopyOne<kAlpha>(dst + i, src + i, count - i, tint);
}

template <bool kAlpha>
void FillFour(std::uint32_t* dst, int count, const FillParts& p)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i part = Lanes(kAlpha ? p.a : 0u, p.r, p.g, p.b);
    const __m128i keep = _mm_set1_epi16(static_cast<short>(p.keep));
    const __m128i mask = _mm_set1_epi32(kAlpha ? -1 : 0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i low = _mm_add_epi16(part, Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep)));
        const __m128i high = _mm_add_epi16(part, Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm_packus_epi16(low, high), mask));
    }
    FillOne<kAlpha>(dst + i, count - i, p);
}
#endif

#if defined(__x86_64__)
// The same steps eight pixels at a time, for CPUs that have AVX2 (asked at run time: the game is
// built for plain x86-64). Unpacking and packing work within each 128-bit half, so the pixels
// come back in their order.
__attribute__((target("avx2"))) __m256i Div255(__m256i x)
{
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) __m256i CopyTwo(__m256i s, __m256i d, __m256i tint)
{
    s = Div255(_mm256_mullo_epi16(s, tint));
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i weight = _mm256_or_si256(_mm256_and_si256(alpha, _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll)),
                                           _mm256_set1_epi64x(255ll << 48));
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    return _mm256_add_epi16(Div255(_mm256_mullo_epi16(s, weight)), Div255(_mm256_mullo_epi16(d, keep)));
}

__attribute__((target("avx2"))) __m256i Lanes8(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return _mm256_set1_epi64x(
        static_cast<long long>((std::uint64_t{a} << 48) | (std::uint64_t{r} << 32) | (std::uint64_t{g} << 16) | b));
}

template <bool kAlpha>
__attribute__((target("avx2"))) void CopyEight(std::uint32_t* dst, const std::uint32_t* src, int count, SDL_Color tint)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i t = Lanes8(tint.a, tint.r, tint.g, tint.b);
    const __m256i mask = _mm256_set1_epi32(kAlpha ? -1 : 0x00FFFFFF);
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i out = d;
        if (_mm256_testz_si256(s, alphas)) {
            if constexpr (kAlpha)
                continue;
        } else {
            const __m256i low = CopyTwo(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), t);
            const __m256i high = CopyTwo(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), t);
            out = _mm256_packus_epi16(low, high);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_and_si256(out, mask));
    }
    CopyFour<kAlpha>(dst + i, src + i, count - i, tint);
}
#endif

#if defined(__x86_64__)
// PlainFour eight pixels at a time.
__attribute__((target("avx2"))) void PlainEight(std::uint32_t* dst, const std::uint32_t* src, int count)
{
    const __m256i rbMask = _mm256_set1_epi32(0xFF00FF);
    const __m256i gMask = _mm256_set1_epi32(0xFF00);
    const __m256i full = _mm256_set1_epi32(0xFF);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        if (_mm256_movemask_epi8(clear) == -1)
            continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i d1 = _mm256_and_si256(d, rbMask);
        const __m256i g = _mm256_and_si256(d, gMask);
        const __m256i rb = _mm256_and_si256(
            _mm256_add_epi32(d1, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(_mm256_and_si256(s, rbMask), d1), alpha), 8)),
            rbMask);
        const __m256i gg = _mm256_and_si256(
            _mm256_add_epi32(g, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(_mm256_and_si256(s, gMask), g), alpha), 8)),
            gMask);
        const __m256i a = _mm256_add_epi32(
            alpha, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(d, 24), _mm256_xor_si256(alpha, full)), 8));
        const __m256i blended = _mm256_or_si256(_mm256_or_si256(rb, gg), _mm256_slli_epi32(a, 24));
        const __m256i opaque = _mm256_cmpeq_epi32(alpha, full);
        const __m256i kept = _mm256_blendv_epi8(blended, s, opaque);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_blendv_epi8(kept, d, clear));
    }
    PlainFour(dst + i, src + i, count - i);
}
#endif

template <bool kAlpha>
void CopyRow(RowBlender::Width width, std::uint32_t* dst, const std::uint32_t* src, int count, SDL_Color tint)
{
#if defined(__x86_64__)
    if (width == RowBlender::Width::Eight)
        return CopyEight<kAlpha>(dst, src, count, tint);
#endif
#if defined(__SSE2__)
    if (width != RowBlender::Width::One)
        return CopyFour<kAlpha>(dst, src, count, tint);
#endif
    (void)width;
    CopyOne<kAlpha>(dst, src, count, tint);
}

template <bool kAlpha>
void FillRow(RowBlender::Width width, std::uint32_t* dst, int count, const FillParts& p)
{
    if (p.keep == 0) {
        // A full alpha leaves nothing of the target.
        std::fill_n(dst, count, (kAlpha ? 0xFF000000u : 0u) | (p.r << 16) | (p.g << 8) | p.b);
        return;
    }
#if defined(__SSE2__)
    // Four at a time also when eight could be: measured here (AMD Zen 3), a fill eight at a time
    // took 0.50 ns a pixel, four at a time 0.37.
    if (width != RowBlender::Width::One)
        return FillFour<kAlpha>(dst, count, p);
#endif
    (void)width;
    FillOne<kAlpha>(dst, count, p);
}

} // namespace

RowBlender::Width RowBlender::Widest()
{
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return Width::Eight;
#endif
#if defined(__SSE2__)
    return Width::Four;
#else
    return Width::One;
#endif
}

RowBlender::RowBlender(Width width) : mWidth(std::min(width, Widest()))
{
}

void RowBlender::Copy(std::uint32_t* dst, const std::uint32_t* src, int count, SDL_Color tint, bool alpha) const
{
    if (alpha)
        CopyRow<true>(mWidth, dst, src, count, tint);
    else
        CopyRow<false>(mWidth, dst, src, count, tint);
}

void RowBlender::CopyPlain(std::uint32_t* dst, const std::uint32_t* src, int count) const
{
#if defined(__x86_64__)
    if (mWidth == Width::Eight)
        return PlainEight(dst, src, count);
#endif
#if defined(__SSE2__)
    if (mWidth != Width::One)
        return PlainFour(dst, src, count);
#endif
    PlainRow(dst, src, count);
}

void RowBlender::Fill(std::uint32_t* dst, int count, SDL_Color colour, bool alpha) const
{
    const FillParts parts = PartsOf(colour);
    if (alpha)
        FillRow<true>(mWidth, dst, count, parts);
    else
        FillRow<false>(mWidth, dst, count, parts);
}

} // namespace engine
