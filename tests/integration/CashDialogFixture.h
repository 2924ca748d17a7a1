/*
 * Supplies cash dialog tests with a real server, a picture server and a game that can run inside
 * the test process. A test calls StartServer first, as its port goes into the game's settings,
 * then Login, and then Open to reach the dialog. Input helpers queue events on the headless view
 * and run frames, so the dialog changes only while a helper advances the game. The temporary
 * folder holds the seed, the database, the log and one subfolder per installation, which is how an
 * account outlives a game restart.
 */
#pragma once

#include "ServerProcess.h"
#include "support/FramePump.h"
#include "support/GameApp.h"
#include "support/StubHttpServer.h"
#include "support/TempFolder.h"

#include "engine/app/ViewSystem.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/ui/Label.h"
#include "game/GameComponents.h"
#include "game/GameStartup.h"
#include "game/backend/Pelmora.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageData.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/ui/cash/CashDialog.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace cash_testing {

using nlohmann::json;
using parkfuse::test::ServerProcess;

// A PNG of `width` x `height` in horizontal stripes of the given colours (0xRRGGBB).
inline std::string StripedPng(const std::filesystem::path& file, int width, int height, const std::vector<Uint32>& colours)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // Whole-number division can leave rows over, and the last stripe takes them: 40 rows in three
    // colours become 13, 13 and 14.
    const int band = height / static_cast<int>(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SDL_Rect r{0, static_cast<int>(i) * band, width, i + 1 == colours.size() ? height - static_cast<int>(i) * band : band};
        const Uint32 c = colours[i];
        SDL_FillRect(surface, &r, SDL_MapRGBA(surface->format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 0xFF));
    }
    IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    // The file is read back so that the server can hand out the same bytes from memory.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The cash dialog of the real game in process (shipped templates, a headless view) against a real
// server, whose catalogue points its pictures at a small static file server on loopback.
class CashDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto folder = mDir / "pictures";
        std::filesystem::create_directories(folder);
        // The picture server already runs as a member, and its handler reads this map on another
        // thread.
        std::lock_guard lock(mPicturesMutex);
        mPictures["/flags/ten.png"] = StripedPng(folder / "ten.png", 60, 40, {0xD62828, 0xFFFFFF, 0x1D3557});
        mPictures["/flags/nine.png"] = StripedPng(folder / "nine.png", 60, 40, {0x2A9D8F, 0xE9C46A});
        mPictures["/products/one.png"] = StripedPng(folder / "one.png", 64, 64, {0x4CC46A, 0x2F9E4B});
        mPictures["/products/five.png"] = StripedPng(folder / "five.png", 64, 64, {0x3DB4F2, 0x2389C7});
    }
    void TearDown() override
    {
        // The game is closed while its server still answers, and only then is the server ended.
        StopGame();
        mServer.Terminate();
    }

    std::string PictureUrl(const std::string& path) const { return mFiles.Url(path); }

    // Products unsorted and countries whose sort keys sort as text ("10" before "9").
    json Seed(bool withCountries) const
    {
        // Without countries the array stays empty, but the key is still in the seed.
        json countries = json::array();
        if (withCountries)
            countries = {{{"id", 1}, {"name", "Nine"}, {"abbr", "NI"}, {"img", PictureUrl("/flags/nine.png")}, {"weigh", "9"}},
                         {{"id", 2}, {"name", "Ten"}, {"abbr", "TE"}, {"img", PictureUrl("/flags/ten.png")}, {"weigh", "10"}}};
        // One product has an empty picture address, so the dialog also meets an entry with nothing
        // to load.
        return {{"apps", {{{"appKey", "38201746150923"}, {"secret", "pF7kQ2xM9vLs"}, {"currency", "pfDiamond"}}}},
                {"settings",
                 {{"forceVersion", ""}, {"updateUrl", ""}, {"closeGlobalDraw", false},
                  {"inviteUrl", "https://parkfuse.invalid/invite?code={code}"}, {"inviteRewardAmount", "50"},
                  {"fillInviteRewardAmount", "20"}, {"currencyName", "Diamond"}, {"currencyImg", ""}}},
                {"blacklist", json::array()},
                {"products",
                 {{{"id", 12}, {"currency", "pfDiamond"}, {"name", "$5"}, {"img", PictureUrl("/products/five.png")}, {"cost", 500}},
                  {{"id", 13}, {"currency", "pfDiamond"}, {"name", "$10"}, {"img", ""}, {"cost", 1000}},
                  {{"id", 11}, {"currency", "pfDiamond"}, {"name", "$1"}, {"img", PictureUrl("/products/one.png")}, {"cost", 100}}}},
                {"countries", countries},
                {"ads", json::array()},
                {"promotions", json::array()}};
    }

    void StartServer(bool withCountries = true)
    {
        // The temporary stream closes here, so the seed is completely written before the server
        // opens it.
        std::ofstream(mDir / "seed.json") << Seed(withCountries).dump();
        mPort = mServer.Start({"--listen", "127.0.0.1:0", "--db", Db(), "--seed", (mDir / "seed.json").string()},
                              mDir / "server.log");
        ASSERT_GT(mPort, 0);
    }
    std::string Db() const { return (mDir / "server.sqlite3").string(); }
    // One line per account from the server's admin command ("... from=CODE ... pending=N").
    std::string Accounts() const { return ServerProcess::Run({"admin", "accounts", "--db", Db()}); }

    // Starts a fresh game on the folder named by `install` and returns its client after login. The
    // same name continues the same stored preferences, another name acts as a new device. The
    // reference is good until the next Login or StopGame.
    Vornhal::Pelmora& Login(const std::string& install = "a")
    {
        StopGame();
        // These objects are global to the process and would carry data from the previous game into
        // this one.
        Vornhal::GameConfig::SetLoader(nullptr);
        Vornhal::GameConfig::Destroy();
        Vornhal::LanguageData::SetLoader(nullptr);
        Vornhal::LanguageData::Destroy();
        engine::ApplicationParts parts;
        std::string error;
        std::filesystem::create_directories(mDir / install);
        parts.prefs = engine::PrefStore::Open(mDir / install / "prefs.sqlite3", error);
        parts.settings.Set("backend", "http://127.0.0.1:" + std::to_string(mPort));
        // A short limit keeps a test from waiting long on a server that does not answer.
        parts.settings.Set("request_timeout", "2");
        mGame = std::make_unique<game_testing::GameApp>(std::move(parts));
        // The raw pointer is taken before ownership moves to the application; afterwards `view` is
        // empty.
        auto view = engine::ViewSystem::CreateHeadless(mGame->App());
        mView = view.get();
        mGame->App().AddSystem(std::move(view));
        // The component types must be registered before the game starts and builds its objects
        // from them.
        Vornhal::RegisterGameComponents(mGame->App().Registry());
        Vornhal::StartGame(mGame->App());
        Vornhal::Pelmora& client = *Vornhal::Pelmora::Find();
        // The routine advances only with the frames that Pump runs. Products and countries are
        // awaited too, because they may arrive after the login itself.
        const auto handle = client.StartRoutine(client.WaitForLogin(5));
        EXPECT_TRUE(Pump([&] {
            return handle.IsDone() && client.UserInfoLoaded && client.mProducts.has_value() && client.mCountries.has_value();
        }));
        return client;
    }
    // Can be called with no game running: Login does so before the first start, and TearDown may
    // follow a test that already stopped it.
    void StopGame()
    {
        if (mGame)
            mGame->Close();
        mGame.reset();
        // The view belonged to the application just destroyed, so the pointer must not outlive it.
        mView = nullptr;
        Vornhal::GameConfig::SetLoader(nullptr);
        Vornhal::GameConfig::Destroy();
    }
    // Runs frames until the condition holds, and returns false if the time runs out first. It
    // needs a running game.
    bool Pump(const std::function<bool()>& done, double seconds = 8)
    {
        return testing_support::PumpUntil(mGame->App(), done, seconds);
    }
    // Credits the account on the server, as a level-up does, and waits for the balance.
    void Credit(Vornhal::Pelmora& client, double diamonds)
    {
        // The target is fixed before the change is sent, since CurrencyAmount may already have
        // moved afterwards.
        const double want = client.CurrencyAmount + diamonds;
        client.SyncData(diamonds, "Add_Upgrade_2");
        // Both conditions are needed: an empty queue shows that the change was delivered, the
        // amount shows that the new balance came back.
        ASSERT_TRUE(Pump([&] { return client.WaitingChanges() == 0 && client.CurrencyAmount == want; }));
    }

    Vornhal::CashDialog& Open(std::int32_t tab)
    {
        // `tab` travels as the dialog's opening argument and selects the page shown first.
        Vornhal::DialogManager::Instance()->PopDialog(Vornhal::DialogID::Cash, {tab});
        // The dialog needs frames to be created and laid out before it is looked up.
        mGame->Frames(2);
        auto* dialog = Vornhal::CashDialog::Find();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    // The name must exist below the open dialog, and any path after the first slash is followed
    // exactly. "ProductItem1/buttonBuy" searches all levels for ProductItem1, then takes its child
    // buttonBuy.
    engine::GameObject& Node(const std::string& name)
    {
        engine::GameObject* root = mGame->App().Objects().FindByName("CashDialog");
        // "Name" anywhere below the dialog, or "Name/child/path".
        const auto slash = name.find('/');
        // Without a slash the position is npos, and substr then yields the whole name.
        engine::GameObject* found = root != nullptr ? root->FindDescendant(name.substr(0, slash)) : nullptr;
        if (found != nullptr && slash != std::string::npos)
            found = found->FindChild(name.substr(slash + 1));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    bool Active(const std::string& name) { return Node(name).ActiveInHierarchy(); }
    // The node itself must carry the Label; children are not searched.
    std::string Text(const std::string& name) { return Node(name).GetComponent<engine::Label>()->Text(); }
    // Taps the middle of a node through the real input path.
    void Tap(const std::string& name) { TapAt(Node(name).Transform().WorldRect().Center()); }
    void TapAt(engine::Vec2 point)
    {
        // Press and release are handled in separate frames, as with a real finger.
        for (auto kind : {engine::InputEvent::Kind::PointerDown, engine::InputEvent::Kind::PointerUp}) {
            engine::InputEvent e;
            e.kind = kind;
            e.position = point;
            mView->Queue(e);
            mGame->Frames(1);
        }
    }
    void Key(const std::string& name)
    {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::Key;
        e.text = name;
        mView->Queue(e);
        mGame->Frames(1);
    }
    void Type(const std::string& name, const std::string& text)
    {
        // Text goes to the field that has the focus, so the field is tapped first. The whole
        // string then arrives as one event.
        Tap(name);
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::Text;
        e.text = text;
        mView->Queue(e);
        mGame->Frames(1);
    }
    std::string LastToast()
    {
        const auto& messages = Vornhal::MessageManager::Instance()->Messages();
        // The newest message is at the back; with none shown the result is empty.
        return messages.empty() ? std::string() : messages.back();
    }

    // Members are built in this order: mDir refers to the folder held by mTemp, so mTemp has to
    // come first, and it is also removed last, after the servers and the game that use it.
    testing_support::TempFolder mTemp;
    const std::filesystem::path& mDir = mTemp.Path();
    std::mutex mPicturesMutex;
    std::map<std::string, std::string> mPictures;
    // The handler uses the mutex and the map from the server's thread. Both are declared above it,
    // so they exist before the first request and are destroyed after the server.
    testing_support::StubHttpServer mFiles{[this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mPicturesMutex);
        const auto found = mPictures.find(request.path);
        if (found == mPictures.end()) {
            // An unknown path answers 404, so a wrong picture address shows up as a failed
            // download.
            response.status = 404;
            return;
        }
        response.set_content(found->second, "image/png");
    }};
    ServerProcess mServer;
    int mPort = 0;
    std::unique_ptr<game_testing::GameApp> mGame;
    // Not owned: the application in mGame holds the view.
    engine::ViewSystem* mView = nullptr;
};

} // namespace cash_testing
