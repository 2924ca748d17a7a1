/*
 * Checks the order of two steps in four kinds of collection: the record that marks it as collected
 * must be in the store before the wallet announces the money. A probe listens to the wallet's
 * notices, reads the store from inside the notice and keeps the text, which the test then compares
 * with the finished record.
 */
#include "ProgressionRun.h"

#include "game/foundation/NoticeEvent.h"
#include "game/persistence/LocalCache.h"

#include <functional>
#include <string>

using namespace Vornhal;

namespace {

// What the store holds at the moment the wallet announces the pay: a kill from then on must not
// leave a collection that can be paid again.
struct StoreAtPay {
    std::function<std::string()> read;
    std::vector<std::string> seen;
    // Runs within the wallet's emit, so it sees the store in the middle of the collection and not
    // after it.
    void OnPay(const NoticeArgs&) { seen.push_back(read()); }
};

class CollectionOrderTest : public progression_testing::ProgressionRun {
protected:
    // Runs `collect` and returns what `read` gave at the first coin or diamond notice.
    std::string StoredWhenPaid(const std::function<std::string()>& read, const std::function<void()>& collect)
    {
        StoreAtPay probe{read, {}};
        auto* notices = NotificationCenter::Instance();
        // A collection may pay in either currency, so the probe listens for both.
        notices->On(NoticeEvent::CoinUpdate, {&probe, &StoreAtPay::OnPay});
        notices->On(NoticeEvent::DiamondUpdate, {&probe, &StoreAtPay::OnPay});
        collect();
        // The probe is a local variable and the notification center keeps its address, so both
        // handlers must go before this method returns.
        notices->Off(NoticeEvent::CoinUpdate, {&probe, &StoreAtPay::OnPay});
        notices->Off(NoticeEvent::DiamondUpdate, {&probe, &StoreAtPay::OnPay});
        // One pay can send several notices; the earliest is the one that matters, as a record
        // written between two of them would come too late. Without a pay, the placeholder text
        // fails the comparison.
        return probe.seen.empty() ? "(not paid)" : probe.seen.front();
    }
    static std::function<std::string()> Stored(std::string_view key)
    {
        // Captures a view, not a copy, so the key's characters must outlive the returned function,
        // as the LocalCache constants do.
        return [key] { return LocalCache::GetString(key, ""); };
    }
};

} // namespace

TEST_F(CollectionOrderTest, EveryCollectionIsStoredBeforeItsPay)
{
    Start("2026-12-24T10:00:00");
    Main().DoWork(2001);
    // Shift 2001 is done after more than 300 seconds, so 301 is the shortest whole wait that pays.
    ClockAdvance(301);
    EXPECT_EQ(StoredWhenPaid(Stored(LocalCache::WorkRecord), [] { Main().RewardWork(); }),
              R"({"id":-1,"record":"2026-12-24 10:00:00"})");

    const TaskProperty& login = *Config().taskData.GetTaskProperty(1001);
    EXPECT_EQ(StoredWhenPaid(Stored(LocalCache::TaskRecord), [&] { Missions().RewardMission(login); }), "[1001]");

    const AssistantReward& reward = *Config().assistantData.GetReward(6001);
    EXPECT_EQ(StoredWhenPaid(Stored(LocalCache::AssistantRecord), [&] { Assistants().ReceiveReward(reward); }), "[6001]");

    Player().SetLevel(5);
    // Called directly in place of a notice; at level 5 it unlocks and stamps skills 5001 and 5002.
    Assistants().OnRefreshSkill({});
    // Gives the skill 10 seconds to pay for, and sets the new stamp of 5001 apart from the old one
    // of 5002.
    ClockAdvance(10);
    const std::string now = std::to_string(TimeHelper::GetTimeStamp());
    const AssistantSkill& skill = *Config().assistantData.GetSkill(5001);
    EXPECT_EQ(StoredWhenPaid(Stored(LocalCache::SkillRecord), [&] { Assistants().RewardSkill(skill); }),
              R"({"5001":)" + now + R"(,"5002":)" + std::to_string(TimeHelper::GetTimeStamp() - 10) + "}");
}
