/*
 * Converts between code points, UTF-8 and UTF-16LE without ever failing: bad input turns into
 * U+FFFD. Next is the one place where UTF-8 is decoded and checked; the validity test, Encode and
 * the UTF-8 half of Decode walk a text by adding up the lengths it returns. Append is the one
 * place where UTF-8 is written, so whatever passes through it comes out well formed. Nothing is
 * kept between calls.
 */
#include "game/foundation/TextCodec.h"

namespace Vornhal {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

TextCodec::Character TextCodec::Next(std::string_view text, size_t pos)
{
    // Plain char may be signed, so without the cast a byte from 0x80 up could turn negative and
    // pass the ASCII test below. The position is not checked here.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    size_t length = 0;
    char32_t codePoint = 0;
    // The smallest code point that needs this many bytes. C0 80 would decode to 0, which is below
    // 0x80, and is therefore refused as overlong.
    char32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        lowest = 0x10000;
    } else {
        return {kReplacement, 1, false};
    }
    // A sequence cut off by the end of the text counts as one bad byte; the bytes after it are
    // then read on their own.
    if (pos + length > text.size()) {
        return {kReplacement, 1, false};
    }
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        // Only the lead byte is given up, so a good character behind it survives: E2 41 gives one
        // invalid character and then "A".
        if (!IsContinuation(byte)) {
            return {kReplacement, 1, false};
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (codePoint < lowest || codePoint > 0x10FFFF || IsSurrogate(codePoint)) {
        return {kReplacement, 1, false};
    }
    return {codePoint, length, true};
}

bool TextCodec::IsValidUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        const Character c = Next(text, pos);
        if (!c.valid) {
            return false;
        }
        pos += c.length;
    }
    return true;
}

void TextCodec::Append(std::string& text, char32_t codePoint)
{
    // Must come before the length is chosen, as the last branch would otherwise write values that
    // UTF-8 cannot hold.
    if (codePoint > 0x10FFFF || IsSurrogate(codePoint)) {
        codePoint = kReplacement;
    }
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into
        // the continuation byte.
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::vector<uint8_t> TextCodec::Encode(std::string_view text, TextEncoding encoding)
{
    std::vector<uint8_t> bytes;
    // Enough for UTF-16, where no input byte yields more than two output bytes. In UTF-8 a
    // malformed byte grows to the three bytes of U+FFFD, so the vector may still have to grow.
    bytes.reserve(encoding == TextEncoding::Utf8 ? text.size() : text.size() * 2);
    std::string utf8;
    for (size_t pos = 0; pos < text.size();) {
        const Character c = Next(text, pos);
        pos += c.length;
        if (encoding == TextEncoding::Utf8) {
            utf8.clear();
            // Written anew instead of copied, so that malformed bytes leave as U+FFFD.
            Append(utf8, c.codePoint);
            bytes.insert(bytes.end(), utf8.begin(), utf8.end());
            continue;
        }
        // Low byte first. A unit is at most 0xFFFF here, so the shifted half fits one byte.
        const auto pushUnit = [&bytes](char32_t unit) {
            bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        };
        if (c.codePoint < 0x10000) {
            pushUnit(c.codePoint);
        } else {
            // Code points past 0xFFFF are split into a surrogate pair of ten bits each: U+1F600
            // has offset 0xF600 and gives D83D DE00.
            const char32_t offset = c.codePoint - 0x10000;
            pushUnit(0xD800 + (offset >> 10));
            pushUnit(0xDC00 + (offset & 0x3FF));
        }
    }
    return bytes;
}

std::string TextCodec::Decode(std::span<const uint8_t> bytes, TextEncoding encoding)
{
    std::string text;
    if (encoding == TextEncoding::Utf8) {
        const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        for (size_t pos = 0; pos < raw.size();) {
            const Character c = Next(raw, pos);
            Append(text, c.codePoint);
            pos += c.length;
        }
        return text;
    }
    const size_t units = bytes.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        const char32_t unit = bytes[2 * i] | (static_cast<char32_t>(bytes[2 * i + 1]) << 8);
        // A high surrogate counts only with a whole unit behind it; the index test also keeps the
        // read of the next unit inside the span.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const char32_t next = bytes[2 * i + 2] | (static_cast<char32_t>(bytes[2 * i + 3]) << 8);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                Append(text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                // The low half has been used up with the high one; without this step it would be
                // read again as a lone surrogate.
                ++i;
                continue;
            }
        }
        // Reached by ordinary units and by surrogates without a partner. A unit that failed to
        // complete a pair is not skipped but read in its own right in the next pass.
        Append(text, IsSurrogate(unit) ? kReplacement : unit);
    }
    if (bytes.size() % 2 != 0) {
        Append(text, kReplacement);
    }
    return text;
}

} // namespace Vornhal
