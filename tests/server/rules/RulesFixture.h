#pragma once

#include "server/ServerFixture.h"
#include "server/rules/GameTables.h"
#include "server/rules/HoldStore.h"
#include "server/rules/RuleBook.h"
#include "server/rules/RuleSettings.h"

#include <string>
#include <vector>

namespace parkfuse::server::test {

// The game's shipped tables, but with its first work shift and first wheel prize paid in
// diamonds (the shipped ones pay coins), so that the rules of both are at work too.
const GameTables& TestTables();

// One reported change: `after` seconds past the previous one, amount in units (negative: a spend).
struct Gain {
    int64_t after = 1;
    std::string source;
    double amount = 0;
};

// The service core with the earning rules of TestTables, its clock set by each change.
class RulesFixture : public ServerFixture {
protected:
    std::shared_ptr<const RuleBook> Rules() override;

    // A new account, made at the fixture's clock.
    std::string NewAccount();
    // Sends the changes in order; the reply codes.
    std::vector<int> Send(const std::string& userId, const std::vector<Gain>& gains);
    int Send(const std::string& userId, const Gain& gain);
    void SetRules(RuleSettings::Action action, bool on = true);

    HoldStore::State StateOf(const std::string& userId);
    std::vector<HoldStore::Evidence> Evidence(const std::string& userId);
    std::vector<std::string> RulesBroken(const std::string& userId);
    int64_t LedgerRows(const std::string& userId);

public:
    // Rows the cases draw their amounts from, found in the tables by kind.
    static const GameTables::Reward& Box(int type);
    static const GameTables::Task& Task(int taskType);
    static const GameTables::Reward& AssistantReward();
    static double LevelReward(int level);
    static double SignReward(int row);
    // The sources of those rows.
    static std::string BoxSource(int type);
    static std::string TaskSource(int taskType);
    static std::string SignSource(int row);
};

} // namespace parkfuse::server::test
