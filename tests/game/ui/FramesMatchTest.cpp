// The frames the game shows, drawn as the view system draws them (only what changed since the
// frame before, solid rectangles filled, covered layers left out, stretched pictures kept), match
// pixel for pixel the same frames drawn whole by a second renderer that hands every submission to
// SDL as it comes. The composed view draws every frame in between, so each comparison also checks
// the frames it built on. Each case runs twice: with the change mark check failing on any frame
// that changed unmarked, and without it, as a player's game runs, where an unmarked change would
// leave a stale picture that the comparison finds.
#include "support/BusyGame.h"

#include "engine/app/Application.h"
#include "engine/anim/Animator.h"
#include "engine/app/ViewSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FrameComposer.h"
#include "engine/render/Painter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiPasses.h"
#include "game/board/EffectManager.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/services/ItemService.h"
#include "game/ui/dialogs/RewardEffects.h"
#include "game/ui/dialogs/LuckyDialog.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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
        mFonts->EndFrame(mPainter->List());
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

// The game with a full board (BusyGame), drawn by its view and by the reference.
class FramesMatchTest : public ::testing::TestWithParam<engine::ViewSystem::MarkCheck> {
protected:
    void Start(int driving, bool board = true, int parked = 12)
    {
        mGame = std::make_unique<BusyGame>();
        mApp = &mGame->App();
        mView = mGame->AddHeadlessView(kWidth, kHeight);
        ASSERT_NE(mView, nullptr);
        mView->SetMarkCheck(GetParam());
        mReference = std::make_unique<ReferenceView>(*mApp);
        mGame->Start(driving, board, parked);
        for (int i = 0; i < 2000 && mApp->Scenes().ActiveScene() != "Main"; ++i)
            Frame();
        ASSERT_EQ(mApp->Scenes().ActiveScene(), "Main");
    }
    void TearDown() override
    {
        mReference.reset();
        mGame.reset();
    }

    // A frame of the game, drawn by the composed view as a window would draw it.
    void Frame()
    {
        mApp->RunFrame(1.0 / 60.0);
        mView->Render();
        mBlended += mView->Composer().BlendedCommands();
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

    std::unique_ptr<BusyGame> mGame;
    engine::Application* mApp = nullptr;
    engine::ViewSystem* mView = nullptr;
    std::unique_ptr<ReferenceView> mReference;
    int mCompared = 0;
    std::size_t mBlended = 0; // commands the composer blended itself, of every frame
};

TEST_P(FramesMatchTest, MainScreenWithCarsDrivingToastsAndADialog)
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
    EXPECT_GT(mBlended, 0u) << "the tinted layers were all left to SDL";
}

TEST_P(FramesMatchTest, TickingCountersFadingTextsAndHiddenWidgets)
{
    // Parked cars pay every second: the counter's text changes, earnings pop up and fade.
    Start(0, true);
    Frames(90);
    ExpectSame("earning");
    Vornhal::ItemService::Instance()->AddCoins(123456789, true);
    Vornhal::RewardEffects::PlayCoins();
    Frames(12);
    ExpectSame("coins-flying");
    Frames(60);
    ExpectSame("coins-landed");
    // A toast fades out: its tinted texts and panel change alpha every frame.
    Vornhal::MessageManager::Instance()->PopMessage("Coins are not enought!");
    Frames(100);
    ExpectSame("toast-fading");
    engine::GameObject* pill = Node("Canvas/TopBar/CoinPill");
    ASSERT_NE(pill, nullptr);
    pill->SetActive(false);
    Frames(2);
    ExpectSame("pill-hidden");
    pill->SetActive(true);
    Frames(2);
    ExpectSame("pill-shown");
    EXPECT_GT(mBlended, 0u);
}

TEST_P(FramesMatchTest, SpinningLuckyStripAndTheTutorialMask)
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
    EXPECT_TRUE(wheel->Spinning());
    Frames(20);
    ExpectSame("lucky-turning");
    Frames(20);
    ExpectSame("lucky-turning-later");
}

TEST_P(FramesMatchTest, AStillScreenIsNotRecordedAgainAndADialogOverItSettles)
{
    // An empty board, the hints' animations and the effects' routines stopped: nothing moves.
    Start(0, true, 0);
    Frames(60);
    if (Vornhal::EffectManager* effects = Vornhal::EffectManager::Instance())
        effects->StopRoutines();
    for (const char* path : {"Canvas/TopBar/cashGuide", "Canvas/TopBar/buttonAssistant", "Canvas/TopBar/CoinPill/Icon"})
        if (engine::GameObject* node = Node(path))
            if (auto* animator = node->GetComponent<engine::Animator>())
                animator->SetEnabled(false);
    Frames(120);
    ExpectSame("still");
    const bool checking = GetParam() != engine::ViewSystem::MarkCheck::Off;
    auto recorded = mView->Recorded();
    Frames(60);
    EXPECT_EQ(mView->Recorded() - recorded == 0, !checking) << "a still second";
    ExpectSame("still-later");

    Vornhal::DialogManager::Instance()->PopDialog(Vornhal::DialogID::Shop);
    Frames(8);
    ExpectSame("still-shop-opening");
    Frames(120);
    ExpectSame("still-shop");
    recorded = mView->Recorded();
    Frames(60);
    EXPECT_EQ(mView->Recorded() - recorded == 0, !checking) << "a still second with the dialog open";
    Vornhal::DialogManager::Instance()->HideDialog(Vornhal::DialogID::Shop);
    Frames(60);
    ExpectSame("still-shop-closed");
    EXPECT_EQ(mView->UnmarkedChanges(), 0);
}

INSTANTIATE_TEST_SUITE_P(MarkCheck, FramesMatchTest,
                         ::testing::Values(engine::ViewSystem::MarkCheck::Fail, engine::ViewSystem::MarkCheck::Off),
                         [](const auto& param) {
                             return param.param == engine::ViewSystem::MarkCheck::Off ? "Unchecked" : "Checked";
                         });

} // namespace
