#pragma once

#include "server/store/CappedSum.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace parkfuse::server {

// Text made safe for HTML, and the console's formats of times and amounts.
class Html {
public:
    // Escapes & < > " ' for text and attribute values alike.
    static std::string Escape(std::string_view text);
    // "2026-12-23 20:31 UTC".
    static std::string Time(int64_t unixSeconds);
    // "12-23".
    static std::string Day(int64_t unixSeconds);
    // Thousandths as decimal units: "12.5".
    static std::string Amount(int64_t thousandths);
    // A sum of thousandths; one that reached its cap reads "over 9223372036854775.807".
    static std::string Amount(const CappedSum& thousandths);
    // The same, short enough for a chart: from 100,000 units on in thousands (K), millions
    // (M), billions (B) or trillions (T) with one decimal cut off, "1.2M".
    static std::string Brief(const CappedSum& thousandths);
};

} // namespace parkfuse::server
