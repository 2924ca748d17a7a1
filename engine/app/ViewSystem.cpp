#include "engine/app/ViewSystem.h"

#include "engine/app/AppIdentity.h"
#include "engine/app/Application.h"
#include "engine/app/DriverViewCommands.h"
#include "engine/app/FrameClock.h"
#include "engine/app/WindowIcon.h"
#include "engine/input/UiInput.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Painter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ObjectTree.h"
#include "engine/ui/UiPasses.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kWindowIconSize = 128; // pixels; window managers scale it down for title bars and task lists

} // namespace

std::unique_ptr<ViewSystem> ViewSystem::CreateHeadless(Application& app, int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        spdlog::error("No software renderer: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<ViewSystem>(new ViewSystem(app, nullptr, renderer, surface));
}

std::unique_ptr<ViewSystem> ViewSystem::OpenWindow(Application& app, int width, int height)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* window = SDL_CreateWindow(kAppTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        spdlog::error("No window: {}", SDL_GetError());
        return nullptr;
    }
    if (const auto icon = WindowIcon::Load(app.Resources(), kWindowIconSize))
        SDL_SetWindowIcon(window, icon.get());
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        spdlog::error("No renderer: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_StartTextInput();
    return std::unique_ptr<ViewSystem>(new ViewSystem(app, window, renderer, nullptr));
}

ViewSystem::ViewSystem(Application& app, SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface)
    : mApp(app), mWindow(window), mRenderer(renderer), mSurface(surface)
{
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    mTextures = std::make_unique<TextureCache>(mRenderer, app.Resources());
    mFonts = std::make_unique<FontLibrary>(mRenderer);
    mPainter = std::make_unique<Painter>(mRenderer, *mTextures, *mFonts);
    mUi = std::make_unique<UiInput>(app.Objects());
    RegisterDriverViewCommands(app, *this);
}

ViewSystem::~ViewSystem()
{
    mPainter.reset();
    mFonts.reset();
    mTextures.reset();
    SDL_DestroyRenderer(mRenderer);
    SDL_FreeSurface(mSurface);
    if (mWindow != nullptr)
        SDL_DestroyWindow(mWindow);
}

ViewSystem* ViewSystem::Of(Application& app)
{
    return app.FindSystem<ViewSystem>();
}

void ViewSystem::OnShutdown(Application&)
{
    mQueued.clear();
}

Vec2 ViewSystem::OutputPixels() const
{
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float ViewSystem::PixelsPerUnit() const
{
    return ViewMapping::Fit(OutputPixels()).scale;
}

Vec2 ViewSystem::PixelsToReference(Vec2 pixels) const
{
    return ViewMapping::Fit(OutputPixels()).ToReference(pixels);
}

Vec2 ViewSystem::WindowToReference(float x, float y) const
{
    // Event coordinates are in window points; the renderer's output may have more pixels (high DPI).
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(mWindow, &ww, &wh);
    const Vec2 out = OutputPixels();
    const float sx = ww > 0 ? out.x / static_cast<float>(ww) : 1.f;
    const float sy = wh > 0 ? out.y / static_cast<float>(wh) : 1.f;
    return PixelsToReference({x * sx, y * sy});
}

void ViewSystem::SetFullscreen(bool on)
{
    if (mWindow == nullptr || on == mFullscreen)
        return;
    if (SDL_SetWindowFullscreen(mWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        mFullscreen = on;
}

void ViewSystem::ResetTextures()
{
    mTextures->Clear();
    mFonts->ClearTextures();
}

void ViewSystem::Translate(const SDL_Event& event, Application& app)
{
    InputEvent e;
    switch (event.type) {
    case SDL_QUIT:
        app.RequestQuit();
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            app.SetFocused(true);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            app.SetFocused(false);
        return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        ResetTextures(); // uploaded again on next use
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return;
        e.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
        e.position = WindowToReference(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return;
        e.kind = InputEvent::Kind::PointerMove;
        e.position = WindowToReference(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEWHEEL:
        e.kind = InputEvent::Kind::Wheel;
        e.wheel = event.wheel.preciseY;
        e.position = mInput.PointerPosition();
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The first finger down is the primary pointer until it lifts.
        if (event.type == SDL_FINGERDOWN && mFinger < 0)
            mFinger = static_cast<long long>(event.tfinger.fingerId);
        if (static_cast<long long>(event.tfinger.fingerId) != mFinger)
            return;
        const Vec2 out = OutputPixels();
        e.kind = event.type == SDL_FINGERDOWN   ? InputEvent::Kind::PointerDown
                 : event.type == SDL_FINGERUP   ? InputEvent::Kind::PointerUp
                                                : InputEvent::Kind::PointerMove;
        e.position = PixelsToReference({event.tfinger.x * out.x, event.tfinger.y * out.y});
        if (event.type == SDL_FINGERUP)
            mFinger = -1;
        break;
    }
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11) {
            SetFullscreen(!mFullscreen);
            return;
        }
        e.kind = InputEvent::Kind::Key;
        e.text = SDL_GetKeyName(event.key.keysym.sym);
        e.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
        break;
    case SDL_TEXTINPUT:
        e.kind = InputEvent::Kind::Text;
        e.text = event.text.text;
        break;
    default:
        return;
    }
    mQueued.push_back(std::move(e));
}

void ViewSystem::OnInput(Application& app)
{
    mInput.BeginFrame();
    std::vector<InputEvent> synthetic;
    synthetic.swap(mQueued);
    if (mWindow != nullptr) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            Translate(event, app);
    }
    // SDL's events of this frame first, then what the driver queued before the frame.
    std::vector<InputEvent> events;
    events.swap(mQueued);
    events.insert(events.end(), synthetic.begin(), synthetic.end());
    if (events.empty())
        return;
    RunLayouts(app.Objects());
    const float time = static_cast<float>(app.Clock().TimeDouble());
    for (const auto& e : events) {
        // A layer above the game (a full-screen ad) takes the back key with its own button.
        if (e.kind == InputEvent::Kind::Key && InputState::IsBackKey(e.text) && mUi->PressBackButton())
            continue;
        mInput.Apply(e);
        mUi->Handle(e, time);
    }
}

void ViewSystem::Render()
{
    RunLayouts(mApp.Objects());
    mPainter->Begin(OutputPixels(), mBackground);
    DrawTree(mApp.Objects(), *mPainter);
    mFonts->EndFrame();
}

void ViewSystem::OnDraw(Application& app)
{
    // Layout every frame, drawn or not, so game code and the driver see where things are.
    RunLayouts(app.Objects());
    if (mWindow == nullptr)
        return; // headless: drawn on demand
    // An unfocused or hidden window draws less; the game keeps running its frames.
    const auto flags = SDL_GetWindowFlags(mWindow);
    if ((flags & SDL_WINDOW_MINIMIZED) != 0 || (!app.Focused() && app.Clock().FrameCount() % 6 != 0))
        return;
    Render();
    SDL_RenderPresent(mRenderer);
}

bool ViewSystem::Screenshot(const std::string& path, std::optional<Rect> area, std::string& error)
{
    Render();
    const Vec2 out = OutputPixels();
    SDL_Rect rect{0, 0, static_cast<int>(out.x), static_cast<int>(out.y)};
    if (area) {
        const ViewMapping m = ViewMapping::Fit(out);
        const Vec2 a = m.ToPixels(area->Min());
        const Vec2 b = m.ToPixels(area->Max());
        const int x0 = std::clamp(static_cast<int>(std::floor(a.x)), 0, rect.w);
        const int y0 = std::clamp(static_cast<int>(std::floor(a.y)), 0, rect.h);
        const int x1 = std::clamp(static_cast<int>(std::ceil(b.x)), 0, rect.w);
        const int y1 = std::clamp(static_cast<int>(std::ceil(b.y)), 0, rect.h);
        rect = {x0, y0, x1 - x0, y1 - y0};
    }
    if (rect.w <= 0 || rect.h <= 0) {
        error = "the screenshot rectangle is empty";
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(mRenderer, &rect, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // Opaque: the bars and the canvas have no meaningful alpha.
        for (int y = 0; y < shot->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < shot->w; ++x)
                row[x] |= 0xFF000000u;
        }
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok)
        error = std::string("cannot write the screenshot: ") + SDL_GetError();
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace engine
