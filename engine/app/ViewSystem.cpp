#include "engine/app/ViewSystem.h"

#include "engine/app/AppIdentity.h"
#include "engine/app/Application.h"
#include "engine/app/DriverViewCommands.h"
#include "engine/app/FrameClock.h"
#include "engine/app/Settings.h"
#include "engine/app/WindowIcon.h"
#include "engine/app/WindowRenderer.h"
#include "engine/input/UiInput.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FrameComposer.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/Occlusion.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Painter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ChangeMark.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/ui/UiPasses.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr int kWindowIconSize = 128; // pixels; window managers scale it down for title bars and task lists
constexpr int kSettleFrames = 6;     // frames looked at every frame after the last change
constexpr int kStillEvery = 6;       // then every this many frames (10 a second at 60)
constexpr int kUnfocusedEvery = 6;   // an unfocused window at most every this many frames
constexpr int kCheckEvery = 4;       // headless, checking: a still frame recorded every this many frames

#ifdef NDEBUG
constexpr ViewSystem::MarkCheck kDefaultMarkCheck = ViewSystem::MarkCheck::Off;
#else
constexpr ViewSystem::MarkCheck kDefaultMarkCheck = ViewSystem::MarkCheck::Fail;
#endif

ViewSystem::MarkCheck ReadMarkCheck(const Settings& config)
{
    const std::string value = config.Get("check_change_marks");
    if (value.empty())
        return kDefaultMarkCheck;
    if (value == "log")
        return ViewSystem::MarkCheck::Log;
    if (value == "fail")
        return ViewSystem::MarkCheck::Fail;
    if (value != "off")
        spdlog::warn("Setting check_change_marks: \"{}\" is none of off, log, fail; off it is", value);
    return ViewSystem::MarkCheck::Off;
}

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
    RendererChoice choice = RendererChoice::Auto;
    if (const std::string name = app.Config().Get("renderer"); !ParseRendererChoice(name, choice))
        spdlog::warn("Setting renderer: \"{}\" is none of auto, software, accelerated; auto it is", name);
    SDL_Renderer* renderer = CreateWindowRenderer(window, choice);
    if (renderer == nullptr) {
        spdlog::error("No renderer: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_StartTextInput();
    auto view = std::unique_ptr<ViewSystem>(new ViewSystem(app, window, renderer, nullptr));
    spdlog::info("Renderer: {}", view->RendererName());
    return view;
}

ViewSystem::ViewSystem(Application& app, SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface)
    : mApp(app), mWindow(window), mRenderer(renderer), mSurface(surface)
{
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    mTextures = std::make_unique<TextureCache>(mRenderer, app.Resources());
    mFonts = std::make_unique<FontLibrary>(mRenderer);
    mPainter = std::make_unique<Painter>(mRenderer, *mTextures, *mFonts);
    mComposer = std::make_unique<FrameComposer>(mRenderer);
    // The window's pixels stay as drawn between presents on the software renderer, so the frame
    // lives there; an accelerated renderer's back buffer does not, so it gets a texture.
    SDL_RendererInfo info{};
    mIntoWindow = window != nullptr && SDL_GetRendererInfo(mRenderer, &info) == 0 &&
                  (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    mUi = std::make_unique<UiInput>(app.Objects());
    mMarkCheck = ReadMarkCheck(app.Config());
    RegisterDriverViewCommands(app, *this);
}

ViewSystem::~ViewSystem()
{
    mComposer.reset();
    if (mFrame != nullptr)
        SDL_DestroyTexture(mFrame);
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
    mComposer->DropTextures();
    mComposer->Invalidate();
    ChangeMark::TouchAll(); // no recorded command's texture is left
    if (mFrame != nullptr)
        SDL_DestroyTexture(mFrame);
    mFrame = nullptr;
}

std::string ViewSystem::RendererName() const
{
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(mRenderer, &info) == 0 && info.name != nullptr ? info.name : "";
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
        // What the window showed may be gone: show the frame again.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            mExposed = true;
        // A new size gives the software renderer new window pixels.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            mComposer->Invalidate();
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
    mInputThisFrame = !events.empty();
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

bool ViewSystem::FrameTarget()
{
    if (mWindow == nullptr || mIntoWindow)
        return true; // the headless surface and the software window keep their pixels themselves
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    if (mFrame != nullptr && (w != mFrameWidth || h != mFrameHeight)) {
        SDL_DestroyTexture(mFrame);
        mFrame = nullptr;
    }
    if (mFrame == nullptr && w > 0 && h > 0) {
        mFrame = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (mFrame == nullptr) {
            spdlog::error("No frame texture: {}", SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(mFrame, SDL_BLENDMODE_NONE);
        mFrameWidth = w;
        mFrameHeight = h;
        mComposer->Invalidate();
    }
    return mFrame != nullptr && SDL_SetRenderTarget(mRenderer, mFrame) == 0;
}

bool ViewSystem::Unchanged() const
{
    return mComposer->Valid() && mRecordedMark == ChangeMark::Now() && mRecordedOutput == OutputPixels() &&
           mRecordedBackground == mBackground;
}

namespace {

std::string Describe(const DrawList& list, std::size_t i)
{
    if (i >= list.Commands().size())
        return "none";
    const DrawCommand& c = list.Commands()[i];
    return fmt::format("at ({},{}) {}x{}, colour {},{},{},{}, texture {}x{}", c.dst.x, c.dst.y, c.dst.w, c.dst.h,
                       c.colour.r, c.colour.g, c.colour.b, c.colour.a, c.texture.width, c.texture.height);
}

} // namespace

void ViewSystem::CheckUnmarked()
{
    // Compared as the composer compares: what later opaque commands cover is left out.
    if (!mComposer->Plain())
        HideCovered(mPainter->List());
    const auto areas = ChangedAreas(mComposer->Last(), mPainter->List());
    if (areas && areas->empty())
        return;
    ++mUnmarkedChanges;
    std::string where = areas ? "" : " everywhere";
    for (std::size_t i = 0; areas && i < areas->size() && i < 4; ++i) {
        const PixelRect& a = (*areas)[i];
        where += fmt::format(" ({},{})-({},{})", a.x0, a.y0, a.x1, a.y1);
    }
    // The first command that differs, to tell which object it is.
    const DrawList& last = mComposer->Last();
    const DrawList& now = mPainter->List();
    std::size_t i = 0;
    const std::size_t common = std::min(last.Commands().size(), now.Commands().size());
    while (i < common && now.Same(i, last, i))
        ++i;
    spdlog::error("The frame changed although nothing marked a change (a setter misses its change mark); "
                  "pixels{}; command {} of {} was {}; is {}",
                  where, i, now.Commands().size(), Describe(last, i), Describe(now, i));
    if (mMarkCheck == MarkCheck::Fail)
        std::abort();
}

namespace {

// The deepest object whose run (as last drawn) holds command `index`; `begin` is where the run of
// `object`'s parent begins.
const GameObject* Owning(const GameObject& object, std::size_t begin, std::size_t index)
{
    const DrawnRange& drawn = object.Drawn();
    const std::size_t start = begin + drawn.command;
    if (!drawn.valid || index < start || index >= start + drawn.commands)
        return nullptr;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (const GameObject* found = Owning(object.Child(i), start, index))
            return found;
    return &object;
}

} // namespace

void ViewSystem::CheckCopies(Vec2 output)
{
    // The frame again with every subtree drawn afresh: a copied subtree must draw the same.
    DrawList copied;
    std::swap(copied, mPainter->List());
    mPainter->Begin(output, mBackground);
    DrawTree(mApp.Objects(), *mPainter);
    const DrawList& fresh = mPainter->List();
    std::size_t i = 0;
    const std::size_t common = std::min(copied.Commands().size(), fresh.Commands().size());
    while (i < common && fresh.Same(i, copied, i))
        ++i;
    if (i == common && copied.Commands().size() == fresh.Commands().size())
        return;
    ++mUnmarkedChanges;
    const GameObject* owner = nullptr;
    for (std::size_t r = 0; r < mApp.Objects().RootCount() && owner == nullptr; ++r)
        owner = Owning(mApp.Objects().Root(r), 0, i);
    spdlog::error("A subtree copied from the last frame differs from drawing it afresh (a setter misses its "
                  "change mark): command {} of {}, in \"{}\", was {}; is {}",
                  i, fresh.Commands().size(), owner != nullptr ? owner->Path() : "?", Describe(copied, i),
                  Describe(fresh, i));
    if (mMarkCheck == MarkCheck::Fail)
        std::abort();
}

bool ViewSystem::Render()
{
    const bool unchanged = Unchanged();
    if (unchanged && mMarkCheck == MarkCheck::Off)
        return false; // nothing drawn reads anything that changed: the target holds this frame
    // Read before the layouts: a layout that moves something gets looked at again next time.
    const std::uint64_t mark = ChangeMark::Now();
    const Vec2 output = OutputPixels();
    RunLayouts(mApp.Objects());
    // Unchanged subtrees are copied from the last frame when the composer holds the very frame
    // the last recording made, for this output. (A frame the mark calls unchanged is recorded
    // only to be checked: afresh.)
    const DrawList* previous =
        !unchanged && mLastComposed && output == mRecordedOutput ? &mComposer->Last() : nullptr;
    mPainter->Begin(output, mBackground);
    mCopied = DrawTree(mApp.Objects(), *mPainter, previous);
    if (mCopied > 0 && mMarkCheck != MarkCheck::Off)
        CheckCopies(output);
    ChangeMark::NextGeneration();
    mFonts->EndFrame(mPainter->List());
    ++mRecorded;
    mLastComposed = false;
    if (unchanged)
        CheckUnmarked();
    if (!FrameTarget())
        return false;
    // The pixels the software renderer draws on, for the composer to blend on them too.
    mComposer->SetSurface(mIntoWindow ? SDL_GetWindowSurface(mWindow) : mSurface);
    const bool changed = mComposer->Compose(mPainter->List());
    mLastComposed = true;
    if (mFrame != nullptr)
        SDL_SetRenderTarget(mRenderer, nullptr);
    mRecordedMark = mark;
    mRecordedOutput = output;
    mRecordedBackground = mBackground;
    return changed;
}

void ViewSystem::Present()
{
    ++mPresented;
    const std::vector<PixelRect>& areas = mComposer->DrawnAreas();
    if (mIntoWindow && !mExposed && !areas.empty()) {
        // Only the rectangles drawn go to the screen.
        SDL_RenderFlush(mRenderer);
        std::vector<SDL_Rect> rects;
        for (const PixelRect& a : areas)
            rects.push_back({a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0});
        SDL_UpdateWindowSurfaceRects(mWindow, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    mExposed = false;
    if (mFrame != nullptr) {
        SDL_SetRenderDrawColor(mRenderer, mBackground.r, mBackground.g, mBackground.b, 255);
        SDL_RenderClear(mRenderer);
        SDL_RenderCopy(mRenderer, mFrame, nullptr, nullptr);
    }
    SDL_RenderPresent(mRenderer);
}

bool ViewSystem::WantsFrame(Application& app) const
{
    const auto flags = SDL_GetWindowFlags(mWindow);
    if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0)
        return false; // nothing to see: the game keeps running its frames undrawn
    const std::uint64_t frame = app.Clock().FrameCount();
    if (!app.Focused() && frame % kUnfocusedEvery != 0)
        return false;
    // Input, or a change in the last few frames: look now. Still: look now and then.
    return mInputThisFrame || mExposed || mStillFrames < kSettleFrames || frame % kStillEvery == 0;
}

bool ViewSystem::Still() const
{
    if (mWindow == nullptr || mInputThisFrame)
        return false;
    if ((SDL_GetWindowFlags(mWindow) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0)
        return true; // nothing is shown
    return mStillFrames >= kSettleFrames && !mExposed;
}

void ViewSystem::OnDraw(Application& app)
{
    // Headless: layout every frame so that game code and the driver see where things are, drawn
    // on demand. Windowed: laid out whenever looked at (Render lays out first); between looks
    // nothing on the screen has changed, so neither has the layout.
    if (mWindow == nullptr) {
        RunLayouts(app.Objects());
        if (mMarkCheck != MarkCheck::Off)
            CheckStillHeadless(app);
        return;
    }
    if (!WantsFrame(app))
        return;
    const bool changed = Render();
    mStillFrames = changed ? 0 : std::min(mStillFrames + 1, kSettleFrames);
    if (changed || mExposed)
        Present();
}

void ViewSystem::CheckStillHeadless(Application& app)
{
    // Once the mark has stood still for a frame, that frame is recorded (and drawn); while it
    // stays, every few frames are recorded again, each of which must match it.
    const std::uint64_t mark = ChangeMark::Now();
    const bool settled = mark == mSeenMark;
    mSeenMark = mark;
    if (settled && (mark != mRecordedMark || app.Clock().FrameCount() % kCheckEvery == 0))
        Render();
}

bool ViewSystem::ReadFrame(const SDL_Rect& rect, void* pixels, int pitch)
{
    if (mFrame != nullptr)
        SDL_SetRenderTarget(mRenderer, mFrame);
    const bool ok = SDL_RenderReadPixels(mRenderer, &rect, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    if (mFrame != nullptr)
        SDL_SetRenderTarget(mRenderer, nullptr);
    return ok;
}

std::vector<std::uint32_t> ViewSystem::FramePixels()
{
    Render();
    const Vec2 out = OutputPixels();
    const SDL_Rect rect{0, 0, static_cast<int>(out.x), static_cast<int>(out.y)};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h));
    if (pixels.empty() || !ReadFrame(rect, pixels.data(), rect.w * 4))
        pixels.clear();
    return pixels;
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
    bool ok = ReadFrame(rect, shot->pixels, shot->pitch);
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
