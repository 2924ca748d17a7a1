// The frames the game shows, drawn as the view system draws them (only what changed since the
// frame before, solid rectangles filled, covered layers left out, stretched pictures kept), match
// pixel for pixel the same frames drawn whole by a second renderer that hands every submission to
// SDL as it comes. The composed view draws every frame in between, so each comparison also checks
// the frames it built on.
#include "support/TempFolder.h"

#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FrameComposer.h"
#include "engine/render/Painter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiPasses.h"
#include "game/GameComponents.h"
#include "game/GameStartup.h"
#include "game/data/CarData.h"
#include "game/foundation/SingletonHost.h"
#include "game/persistence/LocalCache.h"
#include "game/ui/dialogs/LuckyDialog.h"
#include "game/ui/framework/DialogManager.h"
#include "game/ui/framework/MessageManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// The tree drawn whole by a renderer of its own, every submission straight to SDL.
class ReferenceView {
public:
    explicit ReferenceView(engine::Application& app) : mApp(app)
    {
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        mRenderer = SDL_CreateSoftwareRenderer(mSurface);
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
        mTextures = std::make_unique<engine::TextureCache>(mRenderer, app.Resources());
        mFonts = std::make_unique<engine::FontLibrary>(mRenderer);
        mPainter = std::make_unique<engine::Painter>(mRenderer, *mTextures, *mFonts);
        mComposer = std::make_unique<engine::FrameComposer>(mRenderer);
        mComposer->SetPlain(true);
    }
    ~ReferenceView()
    {
        mComposer.reset();
        mPainter.reset();
        mFonts.reset();
        mTextures.reset();
        SDL_DestroyRenderer(mRenderer);
        SDL_FreeSurface(mSurface);
    }

    std::vector<std::uint32_t> Pixels(engine::Color background)
    {
        engine::RunLayouts(mApp.Objects());
        mPainter->Begin({static_cast<float>(kWidth), static_cast<float>(kHeight)}, background);
        engine::DrawTree(mApp.Objects(), *mPainter);
        mFonts->EndFrame();
        mComposer->Compose(mPainter->List());
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        const SDL_Rect all{0, 0, kWidth, kHeight};
        SDL_RenderReadPixels(mRenderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
        return pixels;
    }

private:
    engine::Application& mApp;
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::unique_ptr<engine::TextureCache> mTextures;
    std::unique_ptr<engine::FontLibrary> mFonts;
    std::unique_ptr<engine::Painter> mPainter;
    std::unique_ptr<engine::FrameComposer> mComposer;
};

// The game on the shipped assets, offline, its store holding level 20 and a board of twelve cars
// (levels 5 to 16) of which the first `driving` are on the track.
class FramesMatchTest : public ::testing::Test {
protected:
    void Start(int driving, bool board = true)
    {
        engine::ApplicationParts parts;
        std::string error;
        parts.prefs = engine::PrefStore::Open(mDir / "prefs.sqlite3", error);
        ASSERT_TRUE(parts.prefs) << error;
        parts.settings.Set("no_backend", "true");
        parts.settings.Set("ads_interstitial_length", "0");
        parts.seed = 3;
        mApp = std::make_unique<engine::Application>(std::move(parts));
        auto view = engine::ViewSystem::CreateHeadless(*mApp, kWidth, kHeight);
        ASSERT_TRUE(view);
        mView = view.get();
        mApp->AddSystem(std::move(view));
        mReference = std::make_unique<ReferenceView>(*mApp);
        Vornhal::RegisterGameComponents(mApp->Registry());
        Vornhal::StartGame(*mApp);
        if (board) {
            Vornhal::LocalCache::SetInt(Vornhal::LocalCache::Level, 20);
            Vornhal::LocalCache::SetInt(Vornhal::LocalCache::GuideTrack, 100);
            std::map<int, GameData::CarData> cars;
            for (int place = 0; place < 12; ++place) {
                GameData::CarData car(place, Vornhal::PlaceType::Car, 5 + place);
                car.effective = place < driving;
                cars.emplace(place, car);
            }
            Vornhal::LocalCache::SetString(Vornhal::LocalCache::Cars, GameData::CarData::SaveBoard(cars));
        }
        mApp->Scenes().LoadScene("Loading");
        for (int i = 0; i < 2000 && mApp->Scenes().ActiveScene() != "Main"; ++i)
            Frame();
        ASSERT_EQ(mApp->Scenes().ActiveScene(), "Main");
    }
    void TearDown() override
    {
        mReference.reset();
        mApp.reset();
        Vornhal::SingletonHost::Detach();
    }

    // A frame of the game, drawn by the composed view as a window would draw it.
    void Frame()
    {
        mApp->RunFrame(1.0 / 60.0);
        mView->Render();
    }
    // Game time without drawing (the cars on the track set off one after another).
    void Run(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            mApp->RunFrame(1.0 / 60.0);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Pointer(engine::InputEvent::Kind kind, engine::Vec2 at)
    {
        engine::InputEvent e;
        e.kind = kind;
        e.position = at;
        mView->Queue(e);
        Frame();
    }

    // The composed frame against the reference; both written as PNG when they differ.
    void ExpectSame(const std::string& scene)
    {
        const std::vector<std::uint32_t> composed = mView->FramePixels();
        const std::vector<std::uint32_t> reference = mReference->Pixels(mView->Background());
        ASSERT_EQ(composed.size(), reference.size()) << scene;
        std::size_t differ = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < composed.size(); ++i)
            if (composed[i] != reference[i] && differ++ == 0)
                first = i;
        EXPECT_EQ(differ, 0u) << scene << ": first at (" << first % kWidth << ", " << first / kWidth << "), composed "
                              << std::hex << composed[first] << " reference " << reference[first] << "; pictures in "
                              << Write(scene, composed, reference);
        if (std::getenv("PARKFUSE_TEST_PICTURES") != nullptr) // to look at them
            Write(scene, composed, reference);
        ++mCompared;
    }

    std::string Write(const std::string& scene, const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "parkfuse-frames";
        std::filesystem::create_directories(folder);
        for (const auto& [name, pixels] : {std::pair{"composed", &a}, std::pair{"reference", &b}}) {
            std::vector<std::uint32_t> copy = *pixels;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), kWidth, kHeight, 32, kWidth * 4,
                                                                SDL_PIXELFORMAT_ARGB8888);
            IMG_SavePNG(s, (folder / (scene + "-" + name + ".png")).string().c_str());
            SDL_FreeSurface(s);
        }
        return folder.string();
    }

    engine::GameObject* Node(const std::string& path) { return mApp->Objects().FindByPath(path); }

    testing_support::TempFolder mDir;
    std::unique_ptr<engine::Application> mApp;
    engine::ViewSystem* mView = nullptr;
    std::unique_ptr<ReferenceView> mReference;
    int mCompared = 0;
};

TEST_F(FramesMatchTest, MainScreenWithCarsDrivingToastsAndADialog)
{
    Start(6);
    ExpectSame("main");
    Run(8);
    // Cars drive: each frame redraws only where they were and are.
    Frames(45);
    ExpectSame("main-driving");
    Vornhal::MessageManager::Instance()->PopMessage("Coins are not enought!");
    Frames(20);
    ExpectSame("main-toast");
    // A dialog pops up over the dimmed screen (a tween scales it), and its list scrolls.
    Vornhal::DialogManager::Instance()->PopDialog(Vornhal::DialogID::Shop);
    Frames(8);
    ExpectSame("shop-opening");
    Frames(60);
    ExpectSame("shop");
    Pointer(engine::InputEvent::Kind::PointerDown, {360.f, 900.f});
    for (int i = 1; i <= 10; ++i)
        Pointer(engine::InputEvent::Kind::PointerMove, {360.f, 900.f - 30.f * static_cast<float>(i)});
    Pointer(engine::InputEvent::Kind::PointerUp, {360.f, 600.f});
    ExpectSame("shop-scrolled");
    Frames(40);
    ExpectSame("shop-settled");
    Vornhal::DialogManager::Instance()->HideDialog(Vornhal::DialogID::Shop);
    Frames(40);
    ExpectSame("shop-closed");
    EXPECT_EQ(mCompared, 8);
}

TEST_F(FramesMatchTest, TurningWheelAndTheTutorialMask)
{
    Start(0, false);
    // A first player: the tutorial's mask pieces and its pointing hand.
    Frames(60);
    ExpectSame("tutorial");
    Vornhal::DialogManager::Instance()->PopDialog(Vornhal::DialogID::Lucky);
    Frames(40);
    ExpectSame("lucky");
    auto* lucky = Vornhal::DialogManager::Instance()->GetDialog(Vornhal::DialogID::Lucky);
    ASSERT_NE(lucky, nullptr);
    auto* wheel = dynamic_cast<Vornhal::LuckyDialog*>(lucky);
    ASSERT_NE(wheel, nullptr);
    wheel->OnClickFree();
    Frames(20);
    ExpectSame("lucky-turning");
    Frames(20);
    ExpectSame("lucky-turning-later");
}

} // namespace
