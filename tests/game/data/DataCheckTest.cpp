// Checks the shipped designer data against the rules the game relies on.
#include "AssetFile.h"

#include "game/data/AssistantData.h"
#include "game/data/AwardsData.h"
#include "game/data/CheckinData.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageData.h"
#include "game/data/LevelData.h"
#include "game/data/LotteryData.h"
#include "game/data/TaskData.h"
#include "game/data/WorkData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

using namespace Vornhal;

namespace {

// Every table read once, with every parse error collected.
struct ShippedData {
    // Must stay the first member: members are initialised in the order of their declaration, and
    // each table below appends its parse errors to this list.
    std::vector<std::string> errors;
    std::unique_ptr<GameConfig> config = GameConfig::FromJson(LoadDataAsset("GameConfig"), errors);
    LevelData levels = LevelData::FromJson(LoadDataAsset("LevelData"), errors);
    AwardsData awards = AwardsData::FromJson(LoadDataAsset("AwardsData"), errors);
    LotteryData lottery = LotteryData::FromJson(LoadDataAsset("LotteryData"), errors);
    TaskData tasks = TaskData::FromJson(LoadDataAsset("TaskData"), errors);
    CheckinData checkin = CheckinData::FromJson(LoadDataAsset("CheckinData"), errors);
    WorkData work = WorkData::FromJson(LoadDataAsset("WorkData"), errors);
    AssistantData assistants = AssistantData::FromJson(LoadDataAsset("AssistantData"), errors);
    LanguageData language = LanguageData::FromJson(LoadDataAsset("LanguageData"), errors);
};

// Shares one ShippedData among the tests of the suite, so the files are read and parsed once. The
// tests only read it; one that changed it would affect those that run after it.
class DataCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() { data = new ShippedData(); }
    static void TearDownTestSuite()
    {
        delete data;
        // Reset so that nothing is left pointing at the deleted tables.
        data = nullptr;
    }
    static ShippedData* data;

    // Records a failure and lets the test go on, so one run lists the missing keys of a whole
    // table. The second argument names the row that uses the key.
    void ExpectKey(const std::string& key, const std::string& where) const
    {
        EXPECT_TRUE(data->language.HasKey(key)) << where << " uses the language key \"" << key << "\" that LanguageData lacks";
    }
};

// A static member that is not inline needs this definition outside its class.
ShippedData* DataCheck::data = nullptr;

// Narrower than IsMoneyType(), which also has to accept 3, the skin among the assistants' rewards.
// Missions, wheel prizes, gift boxes, sign-in days and work shifts may not use that type.
bool IsCoinOrDiamond(int type) { return type == 1 || type == 2; }

} // namespace

TEST_F(DataCheck, EveryAssetParsesWithoutErrors)
{
    // Reports each collected error as a failure of its own, so a broken table doesn't hide
    // problems in the others.
    for (const auto& e : data->errors)
        ADD_FAILURE() << e;
}

TEST_F(DataCheck, ConfigurationIsCoherent)
{
    const GameConfig& c = *data->config;
    EXPECT_FALSE(c.IsTest());
    EXPECT_GT(c.TotalPlaces, 0);
    EXPECT_GE(c.MaxLevel, 1.0f);
    EXPECT_LE(c.FreeLuckyTimes, c.TotalLuckyTimes);
    // The smaller difference reaches the higher level. With 4 for coins and 2 for diamonds, a
    // level-10 player buys up to level 6 for coins and levels 7 and 8 for diamonds; equal
    // differences would leave nothing to sell for diamonds.
    EXPECT_LT(c.DiamondBuyDifference, c.CoinBuyDifference);
    for (const auto* scale : {&c.WorkRewardScale, &c.LotteryRewardScale}) {
        // Stops the test here when a scale is empty, since back() below needs an element.
        ASSERT_FALSE(scale->empty());
        // Starts at 1 because each pair is compared with the one before it. Keys must rise
        // strictly, while neighbouring values may be equal.
        for (std::size_t i = 1; i < scale->size(); ++i) {
            EXPECT_LT((*scale)[i - 1].key, (*scale)[i].key) << "scale keys must rise";
            EXPECT_LE((*scale)[i - 1].value, (*scale)[i].value) << "a higher level must not pay less";
        }
        // A key is the highest level its pair covers. Keys 10, 12 and 15 would serve levels up to
        // 15 and leave level 16 without a pair.
        EXPECT_GE(scale->back().key, static_cast<int>(c.MaxLevel)) << "every level needs a pair";
    }
}

TEST_F(DataCheck, EveryLevelFromOneToMaxLevelExactlyOnce)
{
    // MaxLevel is kept as a float, so it is cast before it is used for counting.
    const int maxLevel = static_cast<int>(data->config->MaxLevel);
    std::map<int, int> seen;
    std::set<std::string> names;
    for (const auto& row : data->levels.LevelProperties()) {
        ++seen[row.level];
        // insert() reports false in its second part when the name is already in the set.
        EXPECT_TRUE(names.insert(row.name).second) << "level " << row.level << " repeats the name " << row.name;
        ExpectKey(row.name, "level " + std::to_string(row.level));
    }
    // Checked before the loop, because seen[level] adds a missing level with a count of 0 and
    // would change the size. With the right size and each level from 1 up seen once, no row can
    // lie outside the range.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(maxLevel));
    for (int level = 1; level <= maxLevel; ++level) {
        EXPECT_EQ(seen[level], 1) << "level " << level;
    }
}

TEST_F(DataCheck, LevelCurvesRiseAndDiamondPricesCoverTheDiamondBand)
{
    const GameConfig& c = *data->config;
    const int maxLevel = static_cast<int>(c.MaxLevel);
    // The shop sells level k for diamonds when FastLevel < k <= PurchaseLevel, i.e. for 2 .. max - DiamondBuyDifference.
    const int lastDiamondLevel = maxLevel - c.DiamondBuyDifference;
    // Stays null for level 1, which has no lower level to be compared with.
    const LevelProperty* previous = nullptr;
    for (int level = 1; level <= maxLevel; ++level) {
        const LevelProperty* row = data->levels.GetLevelProperty(level);
        // Ends the test at a gap in the levels, since everything below reads through the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_GT(row->perEarn, 0) << level;
        EXPECT_GE(row->effectiveRate, 1.0f) << level;
        EXPECT_GT(row->duration, 0.0f) << level;
        // With 20 levels and a difference of 2 the band would be 2 to 18.
        const bool sellsForDiamonds = level >= 2 && level <= lastDiamondLevel;
        // Works in both directions: a level inside the band needs a diamond price, and a level
        // outside it must not have one.
        EXPECT_EQ(row->buyCost2 > 0, sellsForDiamonds) << "buyCost2 of level " << level;
        // Level 1 is where the player starts, so no upgrade leads to it and its reward is not
        // checked.
        if (level > 1) {
            EXPECT_GT(row->upgradeReward, 0) << level;
        }
        if (previous) {
            EXPECT_GT(row->buyCost1, previous->buyCost1) << level;
            EXPECT_GT(row->perEarn, previous->perEarn) << level;
            EXPECT_GE(row->upgradeReward, previous->upgradeReward) << level;
            // Level 2 opens the band, so the level before it has no diamond price to rise from.
            if (sellsForDiamonds && previous->buyCost2 > 0) {
                EXPECT_GT(row->buyCost2, previous->buyCost2) << level;
            }
        }
        previous = row;
    }
}

TEST_F(DataCheck, RecyclingNeverPaysMoreThanBuildingTheCar)
{
    // A car of level k can be built from 2^j cars of level k - j; selling it must not beat their price.
    for (const auto& row : data->levels.LevelProperties()) {
        // Starts from the price of buying the car outright; the loop then looks for a cheaper way
        // through merging.
        double cheapest = row.buyCost1;
        double cars = 1;
        for (int lower = row.level - 1; lower >= 1; --lower) {
            // Doubled before the lookup, so the count stays right even if a row is missing. A
            // level-3 car takes two of level 2 or four of level 1, so with level 1 at 100 it never
            // costs more than 400.
            cars *= 2;
            if (const LevelProperty* base = data->levels.GetLevelProperty(lower))
                cheapest = std::min(cheapest, cars * base->buyCost1);
        }
        // Strictly below the cheapest way to build it, or buying, merging and selling could be
        // repeated without loss.
        EXPECT_LT(row.recyclePrice, cheapest) << "level " << row.level;
        EXPECT_GT(row.recyclePrice, 0) << "level " << row.level;
    }
}

TEST_F(DataCheck, MissionIdsTypesAndTargets)
{
    std::set<int> dailyTypes;
    // Rows are compared in table order, so the targets of one type have to be listed rising: 5,
    // 10, 20 passes, while 5, 20, 10 fails at the last row.
    std::map<int, int> lastTarget;  // achievement type → target of its previous row
    for (const auto& t : data->tasks.TaskProperties()) {
        const std::string where = "mission " + std::to_string(t.id);
        EXPECT_TRUE(IsCoinOrDiamond(t.awardsType)) << where;
        EXPECT_GT(t.awardsValue, 0) << where;
        EXPECT_GT(t.achieveValue, 0) << where;
        ExpectKey(t.desc, where);
        if (t.taskType == 1) {
            EXPECT_GT(t.id, 1000) << where;
            EXPECT_LT(t.id, 1999) << where << ": daily ids stay below 1999";
            EXPECT_TRUE(IsDailyType(t.achieveType)) << where;
            EXPECT_NE(t.achieveType, static_cast<int>(DailyType::FiveFortunes)) << where << ": nothing counts it";
            if (t.achieveType == static_cast<int>(DailyType::FillFull)) {
                // A target above the number of places could not be reached.
                EXPECT_LE(t.achieveValue, data->config->TotalPlaces) << where;
            }
            if (t.achieveType == static_cast<int>(DailyType::LoginTimes)) {
                EXPECT_EQ(t.achieveValue, 1) << where << ": the login counter reads 1";
            }
            dailyTypes.insert(t.achieveType);
        } else {
            EXPECT_EQ(t.taskType, 2) << where;
            EXPECT_GE(t.id, 2000) << where << ": achievement ids start at 2000";
            EXPECT_TRUE(IsAchievementType(t.achieveType)) << where;
            if (t.achieveType == static_cast<int>(AchievementType::UnlockCar)) {
                EXPECT_LE(t.achieveValue, static_cast<int>(data->config->MaxLevel)) << where;
            }
            // Asked with count() first, because the index operator would add the type with a
            // target of 0.
            if (lastTarget.count(t.achieveType)) {
                EXPECT_GT(t.achieveValue, lastTarget[t.achieveType]) << where << ": targets rise";
            }
            lastTarget[t.achieveType] = t.achieveValue;
        }
    }
    // The other direction: each daily type from 1 to 12, apart from the one that nothing counts,
    // needs at least one mission.
    for (int type = 1; type <= 12; ++type)
        if (type != static_cast<int>(DailyType::FiveFortunes)) {
            EXPECT_TRUE(dailyTypes.count(type)) << "no daily mission counts DailyType " << type;
        }
    EXPECT_TRUE(lastTarget.count(1) && lastTarget.count(2)) << "both achievement types need rows";
}

TEST_F(DataCheck, WheelHasEightSlotsEachOnce)
{
    const auto& rows = data->lottery.LotteryProperties();
    // With exactly eight rows, no repeated slot and indices from 0 to 7, no slot on the wheel can
    // stay empty.
    ASSERT_EQ(rows.size(), 8u);
    std::set<int> slots;
    for (const auto& row : rows) {
        EXPECT_TRUE(slots.insert(row.GetIndex()).second) << "slot of " << row.id << " repeats";
        EXPECT_GE(row.GetIndex(), 0);
        EXPECT_LT(row.GetIndex(), 8);
        EXPECT_TRUE(IsCoinOrDiamond(row.awardsType)) << row.id;
        EXPECT_GT(row.awardsValue, 0) << row.id;
        // A single prize may have a probability of 0, which leaves it on the wheel without being
        // drawn; the sum checked at the end must be positive for a draw to work at all.
        EXPECT_GE(row.probability, 0) << row.id;
        ExpectKey(row.name, "wheel prize " + std::to_string(row.id));
    }
    EXPECT_GT(data->lottery.TotalProbability(), 0.0f);
}

TEST_F(DataCheck, GiftBoxesPayCoinsAndDiamonds)
{
    std::set<int> types;
    for (const auto& row : data->awards.AwardsProperties()) {
        EXPECT_TRUE(IsCoinOrDiamond(row.awardsType)) << row.id;
        EXPECT_GT(row.awardsValue, 0) << row.id;
        EXPECT_GE(row.probability, 0) << row.id;
        ExpectKey(row.name, "gift box " + std::to_string(row.id));
        types.insert(row.awardsType);
    }
    // Comparing whole sets demands at least one coin box and at least one diamond box.
    EXPECT_EQ(types, (std::set<int>{1, 2}));
    EXPECT_GT(data->awards.TotalProbability(), 0.0f);
}

TEST_F(DataCheck, SevenSignInDaysInOrder)
{
    const auto& rows = data->checkin.CheckinProperties();
    // Asserted rather than expected, because the loop indexes seven rows.
    ASSERT_EQ(rows.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        // Day i + 1 has to sit at position i, so the order of the rows matters as well as the set
        // of days.
        EXPECT_EQ(rows[i].day, i + 1);
        EXPECT_TRUE(IsCoinOrDiamond(rows[i].awardsType)) << "day " << i + 1;
        EXPECT_GT(rows[i].awardsValue, 0) << "day " << i + 1;
    }
}

TEST_F(DataCheck, WorkShiftIndicesFollowRowOrder)
{
    // The work dialog takes row i as the shift with index i (icons and banners by index).
    const auto& rows = data->work.WorkProperties();
    // The size is asserted before front() and back() are used, which need a row to exist.
    ASSERT_GE(rows.size(), 5u);
    ASSERT_LE(rows.size(), 6u);
    EXPECT_EQ(rows.front().duration, 5);
    EXPECT_GE(rows.back().duration, 180);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_GT(rows[i].id, 0);
        EXPECT_EQ(rows[i].Index(), static_cast<int>(i)) << "work " << rows[i].id;
        EXPECT_TRUE(IsCoinOrDiamond(rows[i].awardsType)) << rows[i].id;
        EXPECT_GT(rows[i].awardsValue, 0) << rows[i].id;
        ExpectKey(rows[i].name, "work " + std::to_string(rows[i].id));
        // Each shift must be longer and pay a larger amount than the one before it, so there is
        // never a longer shift with the smaller award.
        if (i > 0) {
            EXPECT_GT(rows[i].duration, rows[i - 1].duration) << rows[i].id;
            EXPECT_GT(rows[i].awardsValue, rows[i - 1].awardsValue) << rows[i].id;
        }
    }
}

TEST_F(DataCheck, AssistantsSkillsAndRewards)
{
    const AssistantData& a = data->assistants;
    ASSERT_GE(a.Properties().size(), 4u);
    std::map<int, int> owners;  // skill → number of assistants granting it
    // Set by the loop and checked after it: both ways of unlocking need at least one assistant.
    bool byLevel = false, byInvite = false;
    for (const auto& p : a.Properties()) {
        EXPECT_FALSE(p.name.empty()) << p.id;
        ExpectKey(p.name, "assistant " + std::to_string(p.id));
        byLevel = byLevel || p.unlockType == static_cast<int>(AssistantCondition::Level);
        byInvite = byInvite || p.unlockType == static_cast<int>(AssistantCondition::Invite);
        EXPECT_NE(p.unlockType, static_cast<int>(AssistantCondition::Video)) << p.id << ": nothing unlocks by video";
        EXPECT_TRUE(IsAssistantCondition(p.unlockType)) << p.id;
        EXPECT_GT(p.unlockValue, 0) << p.id;
        ++owners[p.skill];
        const auto rewards = a.GetRewardList(p.id);
        EXPECT_GE(rewards.size(), 3u) << p.id;
        EXPECT_LE(rewards.size(), 5u) << p.id;
        EXPECT_TRUE(std::any_of(rewards.begin(), rewards.end(), [](const AssistantReward* r) { return r->rewardType == 3; }))
            << "assistant " << p.id << " has no skin";
        // Starts again for each assistant. Because it begins at 0, the first threshold must be
        // positive, and the later ones must rise in the order GetRewardList() returns them.
        int lastThreshold = 0;
        for (const AssistantReward* r : rewards) {
            EXPECT_GT(r->unlockValue, lastThreshold) << "reward " << r->id << ": thresholds rise";
            lastThreshold = r->unlockValue;
            EXPECT_TRUE(IsMoneyType(r->rewardType)) << r->id;
            // A skin is paid as a sprite, so it needs a name and its value is not checked; the
            // other types need an amount.
            if (r->rewardType == 3) {
                EXPECT_FALSE(r->skin.empty()) << "skin reward " << r->id << " names no sprite";
            } else {
                EXPECT_GT(r->rewardValue, 0) << r->id;
            }
        }
    }
    EXPECT_TRUE(byLevel);
    EXPECT_TRUE(byInvite);
    for (const auto& s : a.Skills()) {
        // A skill that no assistant grants reads as 0 here and fails just like one granted twice.
        // The entry this adds to the map is a listed skill, so it passes the lookup in the next
        // loop.
        EXPECT_EQ(owners[s.id], 1) << "skill " << s.id << " must have exactly one owner";
        // Refuses ids that are whole multiples of 1000: 3001 passes, 3000 does not.
        EXPECT_GE(s.id % 1000, 1) << s.id;
        EXPECT_GT(s.effect, 0) << s.id;
        EXPECT_GT(s.duration, 0) << s.id;
        ExpectKey(s.desc, "skill " + std::to_string(s.id));
    }
    // The reverse check, for a skill id that an assistant names but the list lacks.
    for (const auto& [skill, count] : owners) {
        EXPECT_NE(a.GetSkill(skill), nullptr) << "skill " << skill << " is granted but not in the skill list";
    }
    // A reward with an unknown assistant would slip through the loop over the assistants, which
    // asks for rewards by assistant id.
    for (const auto& r : a.Rewards()) {
        EXPECT_NE(a.GetProperty(r.assistant), nullptr) << "reward " << r.id << " belongs to no assistant";
    }
}

TEST_F(DataCheck, TextsHaveBothLanguages)
{
    // The placeholders {0}, {1}, ... of a text, in order of appearance.
    auto placeholders = [](const std::string& text) {
        // A multiset ignores the order but keeps the count: "{0} of {1}" matches "{1} of {0}",
        // while a text that uses {0} twice does not match one that uses it once.
        std::multiset<std::string> found;
        for (auto at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
            if (const auto end = text.find('}', at); end != std::string::npos)
                found.insert(text.substr(at, end - at + 1));
        return found;
    };
    // Looks for UTF-8 lead bytes from 0xE3 up, where the CJK ranges begin; 秒 starts with 0xE7.
    // Accented Latin letters and curly quotes have lower lead bytes and pass, and continuation
    // bytes never exceed 0xBF. The cast is needed because char may be signed, which would make
    // these bytes negative.
    auto hasCjk = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
    };
    for (const auto& p : data->language.Propertys()) {
        EXPECT_FALSE(p.en.empty()) << p.key;
        EXPECT_FALSE(p.ch.empty()) << p.key;
        // Both languages fill the same placeholders as the key, which the game formats with.
        EXPECT_EQ(placeholders(p.en), placeholders(p.key)) << p.key;
        EXPECT_EQ(placeholders(p.ch), placeholders(p.key)) << p.key;
        // The key is the design's own text; the English reads as plain English.
        if (p.key != "中文") {
            EXPECT_FALSE(hasCjk(p.en)) << p.key << " -> " << p.en;
        }
        // Only the English text is searched. The keys may contain these spellings, as the pairs
        // below show, because the game looks texts up by them.
        for (const char* typo : {"enought", "rerral"}) {
            EXPECT_EQ(p.en.find(typo), std::string::npos) << p.key << " -> " << p.en;
        }
    }
    // Pins texts whose English differs from the key in more than form; the last one even names
    // another currency. A key must keep its exact spelling or the lookup would miss it.
    const struct {
        const char* key;
        const char* en;
    } corrected[] = {
        {"Coins are not enought!", "Not enough coins!"},
        {"/秒", "/s"},
        {"Input rerral code to get {0} coins", "Enter a referral code to get {0} diamonds"},
    };
    for (const auto& c : corrected)
        EXPECT_EQ(data->language.GetText(c.key, Vornhal::LanguageCode::English), c.en) << c.key;
}

TEST_F(DataCheck, LocalAdAccountsOneForEachNetwork)
{
    const auto ads = LoadDataAsset("AdsConfig");
    ASSERT_TRUE(ads.is_object());
    // The member is tested before it is indexed, since the index operator on a const JSON object
    // requires the key to exist.
    ASSERT_TRUE(ads.contains("properties") && ads["properties"].is_array());
    std::multiset<std::string> platforms;
    for (const auto& account : ads["properties"]) {
        for (const char* field : {"tag", "platform", "appId", "bannerId", "interstitialId", "videoId", "nativeId"}) {
            EXPECT_TRUE(account.contains(field) && account[field].is_string()) << field;
        }
        for (const char* field : {"weight", "maxTimes", "maxFailure"}) {
            EXPECT_TRUE(account.contains(field) && account[field].is_number_integer()) << field;
        }
        // Collected in a multiset, so a second account for the same platform makes the final
        // comparison fail instead of vanishing.
        platforms.insert(account.value("platform", ""));
        // Counters are kept by appId, or by videoId when appId is empty.
        EXPECT_FALSE(account.value("appId", "").empty() && account.value("videoId", "").empty());
        EXPECT_GT(account.value("maxTimes", 0), 0);
    }
    EXPECT_EQ(platforms, (std::multiset<std::string>{"GoogleAds", "MoPubAds", "VendorAds"}));
}

TEST_F(DataCheck, TheCashOutCatalogueValuesDiamondsAsTheCashPillDoes)
{
    // The pill shows diamonds / MoneyToDiamondRate dollars; a product named "$5" must cost what
    // the pill calls $5, or the two would promise different money for the same diamonds.
    std::ifstream file(PARKFUSE_SOURCE_DIR "/server/seed.json");
    // With exceptions switched off, a missing or broken file gives a discarded value, which the
    // next line turns into a failure.
    const auto seed = nlohmann::json::parse(file, nullptr, false);
    ASSERT_FALSE(seed.is_discarded());
    const std::string currency = seed.at("apps").at(0).at("currency");
    const double rate = data->config->MoneyToDiamondRate;
    int products = 0;
    for (const auto& product : seed.at("products")) {
        // Only products in the first app's currency are compared; the others are not priced in
        // these diamonds.
        if (product.at("currency") != currency)
            continue;
        const std::string name = product.at("name");
        ASSERT_EQ(name.front(), '$') << name;
        // The dollar sign is cut off and the rest read as a number. At a rate of 100, "$5" would
        // have to cost 500.
        EXPECT_DOUBLE_EQ(product.at("cost").get<double>(), std::stod(name.substr(1)) * rate) << name;
        ++products;
    }
    // Without this the test would pass on an empty catalogue, or when no product matches the
    // currency.
    EXPECT_GT(products, 0);
}
