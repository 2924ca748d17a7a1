/*
 * Plays reported changes against the service and reads back what they left in the database. Send
 * moves the fixture's clock, makes the request and returns the reply code; StateOf, Evidence and
 * LedgerRows then query the database directly. The row helpers draw amounts and source texts from
 * TestTables, the same tables that Rules builds its rule book from.
 */
#include "server/rules/RulesFixture.h"

#include "server/db/Database.h"
#include "server/store/Amount.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace parkfuse::server::test {
namespace {

nlohmann::json Shipped(const std::string& name)
{
    std::ifstream file(std::string(PARKFUSE_SOURCE_DIR "/assets/Data/") + name + ".json");
    return nlohmann::json::parse(file);
}

// Returns a reference into `rows`, which must therefore outlive the result. No match throws, so a
// case cannot run on an invented row.
template <class Rows, class Pick>
const auto& First(const Rows& rows, Pick pick)
{
    for (const auto& row : rows) {
        if (pick(row)) {
            return row;
        }
    }
    throw std::logic_error("the tables have no such row");
}

} // namespace

const GameTables& TestTables()
{
    // Built on the first call and kept until the program ends, which keeps the references handed
    // out by Box, Task and AssistantReward valid.
    static const GameTables tables = GameTables::Parse([](const std::string& name) {
        nlohmann::json asset = Shipped(name);
        // Only the kind of payment changes; the row keeps its id and amount.
        if (name == "WorkData") {
            asset["_WorkProperties"][0]["awardsType"] = GameTables::kDiamond;
        } else if (name == "LotteryData") {
            asset["_LotteryProperties"][0]["awardsType"] = GameTables::kDiamond;
        }
        return asset;
    });
    return tables;
}

std::shared_ptr<const RuleBook> RulesFixture::Rules()
{
    return std::make_shared<const RuleBook>(TestTables());
}

std::string RulesFixture::NewAccount()
{
    return Register();
}

int RulesFixture::Send(const std::string& userId, const Gain& gain)
{
    // The clock moves before the request and stays moved, so delays add up: gains with `after` 1,
    // 10 and 20 arrive 1, 11 and 31 seconds past the start.
    mNow += gain.after;
    // The sign travels as the request's type, so the value is made positive: -150.5 is parsed from
    // "150.500000" and sent as a decrease. An amount that does not parse is sent as zero.
    const int64_t units = Amount::Parse(std::to_string(gain.amount < 0 ? -gain.amount : gain.amount)).value_or(0);
    const auto reply = Get("/api/extApi/sign/user/data/change",
        {{"dataKey", "gems"}, {"value", Amount::ToText(units)}, {"source", gain.source},
            {"type", gain.amount < 0 ? "decrease" : "increase"}},
        userId);
    // A reply without a code gives -1, which differs from the 0 of success.
    return reply.value("code", -1);
}

std::vector<int> RulesFixture::Send(const std::string& userId, const std::vector<Gain>& gains)
{
    std::vector<int> codes;
    for (const auto& gain : gains) {
        codes.push_back(Send(userId, gain));
    }
    return codes;
}

void RulesFixture::SetRules(RuleSettings::Action action, bool on)
{
    // The setting belongs to the application key, not to one account.
    RuleSettingsStore(*mDatabase).Set(kAppKey, {action, on});
}

HoldStore::State RulesFixture::StateOf(const std::string& userId)
{
    const auto hold = HoldStore(*mDatabase).Find(userId);
    // An account with no hold record reads as None.
    return hold ? hold->state : HoldStore::State::None;
}

std::vector<HoldStore::Evidence> RulesFixture::Evidence(const std::string& userId)
{
    return HoldStore(*mDatabase).EvidenceOf(userId);
}

std::vector<std::string> RulesFixture::RulesBroken(const std::string& userId)
{
    std::vector<std::string> rules;
    // One entry for each evidence row, in the order the store returns them, however often the rule
    // was broken.
    for (const auto& row : Evidence(userId)) {
        rules.push_back(row.rule);
    }
    return rules;
}

int64_t RulesFixture::LedgerRows(const std::string& userId)
{
    auto connection = mDatabase->Acquire();
    auto row = connection->Prepare("SELECT COUNT(*) FROM ledger WHERE user_id = ?");
    row.Bind(1, userId);
    // COUNT yields a row even for a user without entries, so 0 means an empty ledger and -1 that
    // no row came back.
    return row.Step() ? row.Int(0) : -1;
}

const GameTables::Reward& RulesFixture::Box(int type)
{
    return First(TestTables().boxes, [type](const GameTables::Reward& row) { return row.type == type; });
}

const GameTables::Task& RulesFixture::Task(int taskType)
{
    // Both conditions matter: a task of the right kind that pays something else is passed over.
    return First(TestTables().tasks, [taskType](const GameTables::Task& row) {
        return row.taskType == taskType && row.type == GameTables::kDiamond;
    });
}

const GameTables::Reward& RulesFixture::AssistantReward()
{
    return First(TestTables().assistantRewards,
        [](const GameTables::Reward& row) { return row.type == GameTables::kDiamond; });
}

double RulesFixture::LevelReward(int level)
{
    return First(TestTables().levels, [level](const GameTables::Level& row) { return row.level == level; }).upgradeReward;
}

double RulesFixture::SignReward(int row)
{
    // `row` counts from 0, and at() throws when it is past the end.
    return TestTables().checkins.at(static_cast<size_t>(row)).value;
}

std::string RulesFixture::BoxSource(int type)
{
    return "Add_Box_" + std::to_string(Box(type).id);
}

std::string RulesFixture::TaskSource(int taskType)
{
    return "Add_Mission_" + std::to_string(Task(taskType).id);
}

std::string RulesFixture::SignSource(int row)
{
    // The text carries the row's own day value, not its index.
    return "Add_Sign_" + std::to_string(TestTables().checkins.at(static_cast<size_t>(row)).day);
}

} // namespace parkfuse::server::test
