#pragma once

#include "server/rules/RuleBook.h"
#include "server/rules/RuleBreak.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace parkfuse::server {

class Connection;
struct Account;

// Judges every diamond change an application reports against what the game's tables could have
// paid. Runs inside the change's own transaction, right after the change and its ledger row are
// written, so that a change is judged exactly when it is applied: a resend refused as already
// applied, or a change rolled back, is never judged.
class EarningRules {
public:
    enum class Verdict {
        Admitted, // no rule broken, or the rules are off for the application
        Held,     // applied; the account is held with the evidence
        Refused,  // the application refuses such changes: the caller rolls back
    };
    struct Change {
        const Account& account;
        std::string_view appKey; // the application that signed the request
        std::string_view currency;
        int64_t delta = 0; // thousandths; negative for a spend
        std::string_view source;
        int64_t now = 0;
    };

    explicit EarningRules(std::shared_ptr<const RuleBook> book) : mBook(std::move(book)) {}

    Verdict Judge(Connection& connection, const Change& change) const;
    const RuleBook& Book() const { return *mBook; }

private:
    std::vector<RuleBreak> Fold(Connection& connection, const Change& change) const;

    std::shared_ptr<const RuleBook> mBook;
};

} // namespace parkfuse::server
