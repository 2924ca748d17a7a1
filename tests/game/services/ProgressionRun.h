#pragma once

#include "support/EconomyFixture.h"

#include "game/backend/BackendLinks.h"
#include "game/board/PlayService.h"
#include "game/data/ConfigService.h"
#include "game/display/DialogManager.h"
#include "game/foundation/NoticeHandler.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/TimeHelper.h"
#include "game/services/AssistantServices.h"
#include "game/services/BackendLink.h"
#include "game/services/ItemService.h"
#include "game/services/MainService.h"
#include "game/services/MissionService.h"
#include "game/services/PlayerService.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace progression_testing {

// Small tables whose ids keep the digit conventions: wheel slots, work indices, daily missions
// below 1999 and achievements from 2000, seven sign-in days, assistants by level, invitations and
// video.
inline void InstallTables(Vornhal::ConfigService& config)
{
    using namespace Vornhal;
    config.lotteryData = LotteryData({{3001, "Small", 1, 100, 3, 0}, {3002, "Diamonds", 2, 5, 1, 0}});
    config.workData = WorkData({{2001, "Car Wash", 1, 7000, 5}, {2002, "Pizza Delivery", 2, 30, 15}});
    config.taskData = TaskData({{1001, 1, 1, 1, 2, 10, "Log in today"},
                                {1002, 1, 3, 2, 2, 20, "Merge cars {0} times"},
                                {1005, 1, 5, 1, 2, 50, "Five fortunes"},
                                {1998, 1, 9, 1, 1, 1000, "Spin the lucky wheel {0} times"},
                                {1999, 1, 7, 1, 1, 1000, "Buy {0} cars"},
                                {2001, 2, 2, 1, 2, 30, "Collect {0} missions"},
                                {2002, 2, 1, 3, 2, 40, "Unlock car level {0}"}});
    std::vector<CheckinProperty> days;
    for (int day = 1; day <= 7; ++day)
        days.push_back({day, 2, 100 * day});
    config.checkinData = CheckinData(std::move(days));
    config.assistantData = AssistantData(
        {{1, "Lily", 1, 5, 5001, "1"}, {2, "Mia", 1, 5, 5002, "2"}, {3, "Zoe", 3, 2, 5003, "3"},
         {4, "Ava", 2, 1, 5004, "4"}, {5, "Nora", 1, 9, 5005, "5"}},
        {{5001, 3, 100, ""}, {5002, 10, 60, ""}, {5003, 7, 10, ""}, {5004, 1, 1, ""}, {5005, 1, 1, ""}},
        {{6001, 1, 5, 2, 500, ""}, {6002, 1, 15, 3, 0, "1_summer"}, {6003, 2, 5, 1, 9000, ""}});
}

// Runs of the game's services over one real store file, on the fake wall clock: Start loads every
// service the way the start-up does, after the previous run ended as a kill would (nothing is saved
// on the way out), so the next Start reads only what was stored.
class ProgressionRun : public testing_support::EconomyFixture {
protected:
    void TearDown() override
    {
        app.reset();
        Vornhal::BackendLink::Install({});
        EconomyFixture::TearDown();
    }

    // `localTime` like "2026-12-24T10:00:00". `tables` may change the test tables before the loads.
    void Start(const std::string& localTime, const std::function<void(Vornhal::ConfigService&)>& tables = {})
    {
        app.reset();
        ClockAt(localTime);
        EconomyFixture::Start();
        Vornhal::BackendLinks::Install();
        auto* config = Vornhal::ConfigService::Instance();
        InstallTables(*config);
        if (tables)
            tables(*config);
        Vornhal::PlayerService::Instance()->Load();
        Vornhal::ItemService::Instance()->Load();
        Vornhal::PlayService::Instance()->Load();
        Vornhal::MainService::Instance()->Load();
        Vornhal::MissionService::Instance()->Load();
        Vornhal::AssistantServices::Instance()->Load();
    }

    // Moves the device clock; runs no frame.
    void ClockAt(const std::string& localTime) { clock.Set(*engine::ParseLocalDateTime(localTime)); }
    void ClockAdvance(double seconds) { clock.Advance(seconds); }

    // A car of `level` bought with coins onto the lowest free place.
    static void BuyCar(int level = 1)
    {
        auto* board = Vornhal::PlayService::Instance();
        board->BuyCar(board->GetEmptyPlace(), level, Vornhal::MoneyType::Coin, false);
    }

    // The source text of the newest reward dialog requested; empty when none was.
    static std::string LastRewardSource()
    {
        const auto& requests = Vornhal::DialogManager::Instance()->Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->first == Vornhal::DialogID::Reward && it->second.size() == 3)
                return std::any_cast<std::string>(it->second[2]);
        return {};
    }

    // Payloads of the notice `name` heard since Listen (this run), oldest first.
    std::vector<Vornhal::NoticeArgs> PayloadsOf(std::string_view name) const
    {
        std::vector<Vornhal::NoticeArgs> payloads;
        for (const auto& notice : heard)
            if (notice.name == name)
                payloads.push_back(notice.args);
        return payloads;
    }
    // Element 0 of a payload as T; none when it is missing or of another type.
    template <class T>
    static const T* FirstOf(const Vornhal::NoticeArgs& args)
    {
        return Vornhal::NoticeArg<T>(args, 0);
    }

    static Vornhal::MainService& Main() { return *Vornhal::MainService::Instance(); }
    static Vornhal::MissionService& Missions() { return *Vornhal::MissionService::Instance(); }
    static Vornhal::AssistantServices& Assistants() { return *Vornhal::AssistantServices::Instance(); }
    static Vornhal::ItemService& Wallet() { return *Vornhal::ItemService::Instance(); }
    static Vornhal::PlayerService& Player() { return *Vornhal::PlayerService::Instance(); }
    static Vornhal::PlayService& Board() { return *Vornhal::PlayService::Instance(); }
    static Vornhal::ConfigService& Config() { return *Vornhal::ConfigService::Instance(); }
};

} // namespace progression_testing
