#pragma once

#include <cstdint>

namespace Vornhal {

// Codes of the reference service that the client tells apart.
namespace BackendCode {

constexpr std::int32_t UnknownUser = 1201;
constexpr std::int32_t Blacklisted = 1202;
constexpr std::int32_t UnknownApp = 1101;
constexpr std::int32_t BadSignature = 1102;
constexpr std::int32_t StaleTimestamp = 1103;
constexpr std::int32_t Replayed = 1104; // already applied: its key or signed query was served before
constexpr std::int32_t ServiceNotFound = 404;
constexpr std::int32_t ServiceInternal = 500;
constexpr std::int32_t SaveOlder = 1601;         // the account holds a newer cloud save
constexpr std::int32_t UnknownSave = 1602;
constexpr std::int32_t WrongRecoveryCode = 1603;
constexpr std::int32_t RecoveryLimited = 1604;   // too many wrong codes from this address for now

// Refusals that say nothing of the request itself (the account, the app or the service is not
// right yet): a state change goes again later under the same key.
constexpr bool Passing(std::int32_t code)
{
    return code == UnknownUser || code == Blacklisted || code == UnknownApp || code == BadSignature ||
           code == ServiceNotFound || code == ServiceInternal;
}

} // namespace BackendCode

} // namespace Vornhal
