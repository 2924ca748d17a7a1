#pragma once

namespace parkfuse::server {

// The "code" of every reply: 0 is success, anything else a refusal the client treats as a
// failed call. Grouped by hundreds: request form, envelope, account, balance, invitation.
enum class ApiCode : int {
    Ok = 0,
    NotFound = 404,
    Internal = 500,
    Unavailable = 503, // the database cannot be reached for now; nothing was changed
    BadRequest = 1001,
    RequestTooLarge = 1002,
    UnknownApp = 1101,
    BadSignature = 1102,
    StaleTimestamp = 1103,
    Replayed = 1104,
    UnknownUser = 1201,
    Blacklisted = 1202,
    InsufficientBalance = 1301,
    UnknownProduct = 1302,
    UnknownCountry = 1303,
    DrawClosed = 1304,
    BalanceLimit = 1305,
    DailyCreditLimit = 1306, // the account's credits of the day would pass the daily bound
    EarningRefused = 1307, // the game could not have paid this gain; the application refuses such changes
    InviteOwnCode = 1401,
    InviteUnknownCode = 1402,
    InviteAlreadyEntered = 1403,
    UnknownPromotion = 1501,
    SaveOlder = 1601,          // the account holds a newer save than the one uploaded
    UnknownSave = 1602,
    WrongRecoveryCode = 1603,
    RecoveryLimited = 1604,    // too many wrong codes from this address for now
};

} // namespace parkfuse::server
