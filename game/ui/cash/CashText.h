#pragma once

#include "game/foundation/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vornhal {

// The cash dialog's small conversions of backend values into what it shows or sends.
class CashText {
public:
    CashText() = delete;

    // A product or country id: a decimal integer that fills the whole text and fits 64 bits.
    static std::optional<std::int64_t> ParseId(const std::string& text);
    // A decimal number from the backend as the game shows a float ("50", "2.5"); a text that is
    // no number is shown as it came.
    static std::string AsFloat(const std::string& text);
    // Coins as a whole number, held within the 64-bit range (NaN reads as 0).
    static std::int64_t WholeNumber(double amount);
    // Whole seconds left of `delay` after `registered` at `now`, cut toward zero; at most `delay`
    // (a registration ahead of the clock counts as just made).
    static int SecondsLeft(DateTime registered, DateTime now, float delay);
    // The small print of the cash tab: who pays out. `apiHost` is the backend's base URL.
    static std::string PayoutNote(const std::string& apiHost);
};

} // namespace Vornhal
