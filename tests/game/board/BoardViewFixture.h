#pragma once

#include "engine/app/ViewSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/TemplateFactory.h"
#include "game/GameComponents.h"
#include "engine/ui/Label.h"
#include "game/board/CarItem.h"
#include "game/board/PlayController.h"
#include "game/board/PlayService.h"
#include "game/board/TouchController2D.h"
#include "game/data/CarData.h"
#include "game/persistence/LocalCache.h"
#include "support/BoardFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace board_testing {

// The shipped board view on the board model: the real template, its components and a headless
// view through which the pointer goes, as a player's would.
class BoardViewTest : public testing_support::BoardFixture {
public:
    struct Stored {
        int place;
        int level;
        bool effective = false;
        float count = -1; // the earnings phase; below 0: drawn at the first read
        Vornhal::PlaceType type = Vornhal::PlaceType::Car;
    };

protected:
    void SetUp() override
    {
        extraAssetRoots = {PARKFUSE_SOURCE_DIR "/assets"};
        BoardFixture::SetUp();
    }

    // A start of the game with this level, track flag and board, then the board view shown and
    // started (its start comes half a second after the view's).
    void ShowBoard(int level, const std::vector<Stored>& board, bool trackFlag = false)
    {
        Start();
        Vornhal::LocalCache::SetInt(Vornhal::LocalCache::Level, level);
        Vornhal::LocalCache::SetInt(Vornhal::LocalCache::GuideTrack, trackFlag ? 1 : 0);
        Vornhal::LocalCache::SetFloat(Vornhal::LocalCache::SpeedUpRest, 0);
        std::map<int, GameData::CarData> cars;
        for (const auto& s : board) {
            GameData::CarData car(s.place, s.type, s.level);
            car.effective = s.effective;
            if (s.count >= 0)
                car.SetCount(s.count);
            cars.emplace(s.place, car);
        }
        Vornhal::LocalCache::SetString(Vornhal::LocalCache::Cars, GameData::CarData::SaveBoard(cars));
        LoadServices();
        Vornhal::RegisterGameComponents(app->App().Registry());
        auto view = engine::ViewSystem::CreateHeadless(app->App());
        mView = view.get();
        app->App().AddSystem(std::move(view));
        canvas = &app->App().Objects().CreateObject("Canvas");
        auto made = app->App().Templates().Instantiate("Prefabs/Board/Board", canvas);
        ASSERT_NE(made.root, nullptr);
        EXPECT_TRUE(made.report.Ok());
        root = made.root;
        Frames(40);
        ASSERT_TRUE(View().Started());
    }

    void Frames(int n) { app->Frames(n); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    static Vornhal::PlayController& View() { return *Vornhal::PlayController::Instance(); }

    engine::GameObject& Node(const std::string& path) const
    {
        // The effects and the tutorial's overlay are lifted above the whole screen.
        engine::GameObject* node = root->FindChild(path);
        if (node == nullptr)
            node = canvas->FindChild(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }
    engine::Vec2 Centre(const std::string& path) const
    {
        const engine::Rect r = Node(path).Transform().WorldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    static engine::Vec2 Nowhere() { return {700, 20}; }
    std::string Place(int i) const { return "PlayPanel/Place" + std::to_string(i); }

    void Pointer(engine::InputEvent::Kind kind, engine::Vec2 at)
    {
        engine::InputEvent e;
        e.kind = kind;
        e.position = at;
        mView->Queue(e);
        Frames(1);
    }
    void Press(engine::Vec2 at) { Pointer(engine::InputEvent::Kind::PointerDown, at); }
    // Press, move in a few steps, release: a drag of the primary pointer.
    void Drag(engine::Vec2 from, engine::Vec2 to)
    {
        Press(from);
        for (int step = 1; step <= 4; ++step)
            Pointer(engine::InputEvent::Kind::PointerMove, from + (to - from) * (static_cast<float>(step) / 4.f));
        Pointer(engine::InputEvent::Kind::PointerUp, to);
        Frames(1);
    }
    void Tap(engine::Vec2 at)
    {
        Press(at);
        Pointer(engine::InputEvent::Kind::PointerUp, at);
        Frames(1);
    }

    // The views as (place -> "L3", "L3 track" or "box"), from what they show.
    static std::map<int, std::string> Views()
    {
        std::map<int, std::string> out;
        for (const auto& [place, item] : View().CarItems()) {
            EXPECT_EQ(item->Index(), place);
            const auto* data = item->CarData();
            if (item->IsBox()) {
                out[place] = "box";
                continue;
            }
            const std::string level = item->levelText != nullptr ? item->levelText->Text() : "?";
            EXPECT_EQ(item->ShowSprite(), "Board/car_0" + level) << "place " << place;
            out[place] = "L" + level + (data != nullptr && data->effective ? " track" : "");
        }
        return out;
    }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* root = nullptr;
    engine::ViewSystem* mView = nullptr;
};

} // namespace board_testing
