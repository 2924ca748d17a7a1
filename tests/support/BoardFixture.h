#pragma once

#include "game/board/PlayService.h"
#include "game/data/CarData.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/persistence/LocalCache.h"
#include "game/services/BackendLink.h"
#include "game/services/ItemService.h"
#include "game/services/MissionService.h"
#include "game/services/PlayerService.h"
#include "support/EconomyFixture.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The board with the wallet and the player profile, loaded in the start-up's order from a store
// the test may fill first. Analytics events are recorded in `events`.
class BoardFixture : public EconomyFixture {
public:
    struct Occupant {
        int place;
        int level;  // or award id for a box
        bool effective = false;
        Vornhal::PlaceType type = Vornhal::PlaceType::Car;
    };

protected:

    void SetUp() override
    {
        EconomyFixture::SetUp();
        Vornhal::BackendLink::Operations operations;
        operations.logEvent = [this](const std::string& id, const std::string& value) { events.emplace_back(id, value); };
        Vornhal::BackendLink::Install(std::move(operations));
    }
    void TearDown() override
    {
        Vornhal::BackendLink::Install({});
        EconomyFixture::TearDown();
    }

    // A start of the game whose store holds this level and board, and no speed-up.
    void StartWith(int level, const std::vector<Occupant>& board)
    {
        Start();
        Vornhal::LocalCache::SetInt(Vornhal::LocalCache::Level, level);
        Vornhal::LocalCache::SetFloat(Vornhal::LocalCache::SpeedUpRest, 0);
        std::map<int, GameData::CarData> cars;
        for (const auto& o : board) {
            GameData::CarData car(o.place, o.type, o.level);
            car.effective = o.effective;
            cars.emplace(o.place, car);
        }
        Vornhal::LocalCache::SetString(Vornhal::LocalCache::Cars, GameData::CarData::SaveBoard(cars));
        LoadServices();
    }
    // The start-up's loads, on whatever the store holds.
    void LoadServices()
    {
        Vornhal::PlayerService::Instance()->Load();
        Vornhal::ItemService::Instance()->Load();
        Vornhal::PlayService::Instance()->Load();
    }

    static Vornhal::PlayService& Board() { return *Vornhal::PlayService::Instance(); }
    static Vornhal::ItemService& Wallet() { return *Vornhal::ItemService::Instance(); }
    static Vornhal::PlayerService& Player() { return *Vornhal::PlayerService::Instance(); }
    static Vornhal::MissionService& Missions() { return *Vornhal::MissionService::Instance(); }
    static const auto& Dialogs() { return Vornhal::DialogManager::Instance()->Requests(); }
    static const std::vector<std::string>& Toasts() { return Vornhal::MessageManager::Instance()->Messages(); }

    // The board as (place -> "L3", "L3 track" or "box 4001"), from memory or from the store.
    static std::map<int, std::string> Describe(const std::map<int, GameData::CarData>& cars)
    {
        std::map<int, std::string> out;
        for (const auto& [place, car] : cars) {
            EXPECT_EQ(car.index, place);
            out[place] = car.GetPlaceType() == Vornhal::PlaceType::Box
                             ? "box " + std::to_string(car.id)
                             : "L" + std::to_string(car.id) + (car.effective ? " track" : "");
        }
        return out;
    }
    static std::map<int, std::string> BoardNow() { return Describe(Board().AllCars()); }
    static std::map<int, std::string> BoardStored()
    {
        std::vector<std::string> errors;
        auto cars = GameData::CarData::LoadBoard(Vornhal::LocalCache::GetString(Vornhal::LocalCache::Cars, "{}"), errors);
        EXPECT_TRUE(errors.empty());
        return Describe(cars);
    }

    std::vector<std::pair<std::string, std::string>> events;
};

} // namespace testing_support
