/*
 * Keeps one shared set of callbacks and forwards diamond changes, analytics events and balance
 * queries to it. Install replaces the whole set, and each call tests its callback first because
 * invoking an empty std::function throws.
 */
#include "game/services/BackendLink.h"

namespace Vornhal {

namespace {

// Built on first use, so a call that comes before Install finds empty operations rather than an
// unconstructed object.
BackendLink::Operations& Installed()
{
    static BackendLink::Operations operations;
    return operations;
}

} // namespace

void BackendLink::Install(Operations operations) { Installed() = std::move(operations); }

std::optional<double> BackendLink::CertifiedAmount()
{
    const auto& amount = Installed().certifiedAmount;
    return amount ? amount() : std::nullopt;
}

void BackendLink::SyncData(float value, const std::string& source)
{
    if (const auto& sync = Installed().syncData)
        sync(value, source);
}

void BackendLink::LogEvent(std::string_view eventId, std::string_view value)
{
    if (const auto& log = Installed().logEvent)
        log(std::string(eventId), std::string(value));
}

void BackendLink::CountEvent(std::string_view eventId)
{
    if (const auto& count = Installed().countEvent)
        count(std::string(eventId));
}

std::optional<int> BackendLink::InviteAmount()
{
    const auto& amount = Installed().inviteAmount;
    return amount ? amount() : std::nullopt;
}

} // namespace Vornhal
