/*
 * Maps setting names to typed fields and back. Assign checks a text and stores it, Entries lists
 * the fields as texts again, and the two remaining methods derive values from the stored texts on
 * each call. A setting added here needs a branch in Assign and a row in Entries under the same
 * name.
 */
#include "server/store/ServiceSettings.h"

#include "server/store/Amount.h"

namespace parkfuse::server {
namespace {

constexpr size_t kMaxText = 512;

} // namespace

std::optional<std::string> ServiceSettings::Assign(std::string_view name, std::string_view value)
{
    // Counts bytes, not characters, and comes before the name is looked at, so an overlong value
    // for an unknown name is reported as too long.
    if (value.size() > kMaxText) {
        return std::string(name) + ": value too long";
    }
    // Parses only to check: the field keeps the text as given, and stays untouched when parsing
    // fails.
    auto setAmount = [&](std::string& field) -> std::optional<std::string> {
        if (!Amount::Parse(value)) {
            return std::string(name) + ": not an amount: " + std::string(value);
        }
        field = value;
        return std::nullopt;
    };
    if (name == "forceVersion") {
        forceVersion = value;
    } else if (name == "updateUrl") {
        updateUrl = value;
    } else if (name == "closeGlobalDraw") {
        // Only these two exact spellings pass; "True" or "1" is refused rather than read as false.
        if (value != "true" && value != "false") {
            return std::string("closeGlobalDraw: true or false");
        }
        closeGlobalDraw = value == "true";
    } else if (name == "inviteUrl") {
        inviteUrl = value;
    } else if (name == "inviteRewardAmount") {
        return setAmount(inviteRewardAmount);
    } else if (name == "fillInviteRewardAmount") {
        return setAmount(fillInviteRewardAmount);
    } else if (name == "dailyCreditLimit") {
        return setAmount(dailyCreditLimit);
    } else if (name == "currencyName") {
        currencyName = value;
    } else if (name == "currencyImg") {
        currencyImg = value;
    } else {
        return "unknown setting: " + std::string(name);
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> ServiceSettings::Entries() const
{
    return {
        {"forceVersion", forceVersion},
        {"updateUrl", updateUrl},
        {"closeGlobalDraw", closeGlobalDraw ? "true" : "false"},
        {"inviteUrl", inviteUrl},
        {"inviteRewardAmount", inviteRewardAmount},
        {"fillInviteRewardAmount", fillInviteRewardAmount},
        {"dailyCreditLimit", dailyCreditLimit},
        {"currencyName", currencyName},
        {"currencyImg", currencyImg},
    };
}

int64_t ServiceSettings::DailyCreditLimit() const
{
    // The field is public and can be set without Assign, so a text that does not parse counts as 0
    // here.
    return Amount::Parse(dailyCreditLimit).value_or(0);
}

std::string ServiceSettings::InviteLink(std::string_view code) const
{
    std::string link = inviteUrl;
    const size_t at = link.find("{code}");
    // A link without the placeholder gets the code at its end, so an empty inviteUrl yields the
    // code alone.
    if (at == std::string::npos) {
        return link + std::string(code);
    }
    // 6 is the length of "{code}"; only its first occurrence is replaced, so "a/{code}/b" with
    // code XY becomes "a/XY/b".
    return link.replace(at, 6, code);
}

} // namespace parkfuse::server
