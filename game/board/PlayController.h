#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerHandler.h"
#include "game/data/Types.h"
#include "game/foundation/NoticeHandler.h"

#include <map>
#include <string>
#include <vector>

namespace GameData {
class CarData;
}

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class Label;
class ParticleEmitter;
} // namespace engine

namespace Vornhal {

class CarItem;
class CarPlace;
class PlayService;
class RunningCar;

// The board's view in the main scene: a car view per occupied place, the quick-buy button with
// the best level and its price, the earnings per second, the speed-up badge, the track with its
// running cars and the number of cars on it. Pointer presses, drags and releases on the board go
// to TouchController2D, which picks up and drops cars through TrySelected and TryReleasePlace;
// the board model judges each drop and the view animates the answer. When the board is full and
// nothing merges, a hint says that recycling is the way on. Type "PlayController".
//
// Properties: carTemplate, boxTemplate, runningCarTemplate (template paths), endIndex (the way
// point at which a lap counts), mergeEffectTime (seconds the merge effect shows).
class PlayController : public engine::Component, public engine::PointerHandler {
public:
    static constexpr float START_DELAY = 0.5f;

    static void Register(engine::ComponentRegistry& registry);
    static PlayController* Instance();

    // Where the car view of a place stands, on the canvas.
    engine::Vec2 GetPlace(int place) const;
    bool TrySelected(int place);
    void TryReleasePlace(int target);
    void OnClickBuy();
    void CreateCar(const GameData::CarData& data);
    void RemoveCar(int place);
    void OnCarUpdate();
    void OnUpdatePrice();
    void OnUpdateEffectiveValue();
    void HideMergeEffect();
    // The first car view (none on an empty board) and the track's start point.
    void GetTrackGuidePlaces(engine::GameObject*& car, engine::GameObject*& track) const;

    // Track: the way points, the road's length and the running cars.
    void InitTrack();
    void CreateRunningCar(const GameData::CarData& data);
    void RemoveRunningCar(int place);

    // For the tutorial: the quick-buy button and the area of the places (and the track).
    engine::GameObject* BuyButton() const;
    engine::Rect PlacesArea(bool withTrack) const;

    const std::map<int, CarItem*>& CarItems() const { return carItems; }
    const std::map<int, RunningCar*>& RunningCars() const { return runningCars; }
    CarItem* SelectedItem() const { return selectedItem; }
    float TrackLen() const { return trackLen; }
    bool Started() const { return mStarted; }
    bool RecycleHintShown() const;
    // The texts of the displays, for tests and the driver.
    std::string DisplayText(const char* name) const;

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnPointerCancel() override;

    std::string carTemplate = "Prefabs/Board/CarItem";
    std::string boxTemplate = "Prefabs/Board/BoxItem";
    std::string runningCarTemplate = "Prefabs/Board/RunningCar";
    int endIndex = 0;
    float mergeEffectTime = 0.8f;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame(float dt) override;
    void OnDestroyed() override;

private:
    // The board model and the player's level, which every part of the view reads.
    static PlayService& Board();
    static int PlayerLevel();

    void StartBoard();
    void RegisterNotices();
    void UpdateSpeedup();
    void SetText(engine::Label* label, const std::string& text);
    void SetDragUi(bool dragging);
    // Shows the recycle hint while the board is full and nothing on it merges.
    void UpdateRecycleHint();

    void OnBuyCar(const NoticeArgs& args);
    void OnOpenRandomBox(const NoticeArgs& args);
    void OnLevelUpdate(const NoticeArgs& args);
    void OnSpeedupUpdate(const NoticeArgs& args);
    void OnJumpLevel(const NoticeArgs& args);
    void OnCancelEffectiveCar(const NoticeArgs& args);

    std::vector<CarPlace*> carPlaces;
    engine::GameObject* recycleArea = nullptr;
    engine::GameObject* recycleHint = nullptr;
    engine::GameObject* buttonBuy = nullptr;
    engine::GameObject* inSpeedup = nullptr;
    engine::Label* recycleValue = nullptr;
    engine::Label* totalEarnSpeed = nullptr;
    engine::Label* speedupCount = nullptr;
    engine::Label* optimalCost = nullptr;
    engine::Label* optimalLevel = nullptr;
    engine::Image* optimalCar = nullptr;
    engine::Label* effectiveValue = nullptr;
    engine::GameObject* carRoot = nullptr;
    engine::GameObject* cursor = nullptr;
    engine::Image* cursorShow = nullptr;
    engine::ParticleEmitter* speedupEffect = nullptr;
    engine::ParticleEmitter* mergeEffect = nullptr;
    engine::GameObject* playPanel = nullptr;
    engine::GameObject* fixContainer = nullptr;
    engine::GameObject* track = nullptr;
    engine::GameObject* runningRoot = nullptr;
    engine::GameObject* pathRoot = nullptr;
    engine::GameObject* trackStart = nullptr;

    std::map<int, CarItem*> carItems;
    std::map<int, RunningCar*> runningCars;
    std::vector<engine::GameObject*> pathPoints;
    float trackLen = 0;
    CarItem* selectedItem = nullptr;
    bool mSpeedupShown = false;
    bool mStarted = false;
    bool mRegistered = false;

    static inline engine::Handle<PlayController> sInstance;
};

} // namespace Vornhal
