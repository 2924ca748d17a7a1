#pragma once

#include "engine/app/EngineSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"
#include "engine/scene/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;
struct SDL_Rect;

namespace engine {

class FontLibrary;
class FrameComposer;
class Painter;
class TextureCache;
class UiInput;

// The window (or, headless, a software-rendered surface), drawing of the object tree, and the
// input path: SDL events and the driver's synthesised events become the same InputEvents, fed to
// the InputState (for polling game code) and to the widgets through UiInput.
// Windowed: resizable, high-DPI, F11 toggles fullscreen, focus changes reach the application.
// A frame is recorded, and drawn only where it differs from the last (FrameComposer); the window
// is presented only when a pixel changed, never while it is hidden or minimised. When nothing
// has moved for a few frames, the frames are looked at less often (input is looked at at once)
// and laid out only when looked at.
// Nothing is recorded while the change mark has not moved since the last recorded frame (and the
// output size and background are the same): the screen is as drawn. Otherwise a subtree with no
// change marked in it since the last frame is copied from that frame, not drawn again. The check
// records still frames anyway, and every frame with copies afresh as well, and reports every one
// that differs: a change some setter did not mark.
// Headless: nothing is drawn until a screenshot asks for the current frame (with the check on,
// still frames are also looked at now and then, to check them).
class ViewSystem final : public EngineSystem {
public:
    // A drawing surface of `width` x `height` pixels without any display.
    static std::unique_ptr<ViewSystem> CreateHeadless(Application& app, int width = 720, int height = 1280);
    // A window of that size in screen points; null when no window can be opened.
    static std::unique_ptr<ViewSystem> OpenWindow(Application& app, int width, int height);
    ~ViewSystem() override;

    // The view system of an application, none when it has none (plain unit tests).
    static ViewSystem* Of(Application& app);

    void OnInput(Application& app) override;
    void OnDraw(Application& app) override;
    void OnShutdown(Application& app) override;

    // Queues an event for the next input pass (after the SDL events of that frame).
    void Queue(InputEvent event) { mQueued.push_back(std::move(event)); }
    const InputState& Input() const { return mInput; }
    UiInput& Ui() { return *mUi; }

    // Draws the current state of the tree now (into the frame; not presented); false when no
    // pixel changed since the last time.
    bool Render();
    // The current frame, drawn now: ARGB pixels, row after row; empty when it cannot be read.
    std::vector<std::uint32_t> FramePixels();
    // Writes the last rendered frame, or the rectangle `area` of it in reference units, as PNG.
    bool Screenshot(const std::string& path, std::optional<Rect> area, std::string& error);
    // Output size in pixels, and the reference <-> pixel mapping of the last frame.
    Vec2 OutputPixels() const;
    Vec2 PixelsToReference(Vec2 pixels) const;
    // For measuring text before it is drawn: the fonts, and pixels per reference unit now.
    FontLibrary& Fonts() { return *mFonts; }
    float PixelsPerUnit() const;
    bool Headless() const { return mWindow == nullptr; }
    void SetFullscreen(bool on);
    void SetBackground(Color c) { mBackground = c; }
    Color Background() const { return mBackground; }
    FrameComposer& Composer() { return *mComposer; }
    SDL_Renderer* Renderer() const { return mRenderer; }
    // Frames presented to the window so far.
    std::uint64_t Presented() const { return mPresented; }
    // Windowed: nothing has changed on the screen for a while and nothing asks to be shown; the
    // loop may then wait longer for input between its frames.
    bool Still() const;
    // The renderer's name ("software", "opengl", ...).
    std::string RendererName() const;

    // Whether frames the change mark calls unchanged are recorded anyway and compared: not at
    // all, logging each that differs (and drawing it), or also aborting the process after the log.
    // Setting check_change_marks: off | log | fail; fail in debug builds, off otherwise.
    enum class MarkCheck { Off, Log, Fail };
    void SetMarkCheck(MarkCheck check) { mMarkCheck = check; }
    // Frames the check found different although the change mark had not moved.
    int UnmarkedChanges() const { return mUnmarkedChanges; }
    // Frames recorded so far (not skipped as unchanged).
    std::uint64_t Recorded() const { return mRecorded; }
    // Commands of the last recorded frame copied from the frame before.
    std::size_t CopiedCommands() const { return mCopied; }

private:
    ViewSystem(Application& app, SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface);
    void Translate(const SDL_Event& event, Application& app);
    Vec2 WindowToReference(float x, float y) const;
    void ResetTextures();
    bool FrameTarget();
    bool WantsFrame(Application& app) const;
    void Present();
    bool ReadFrame(const SDL_Rect& rect, void* pixels, int pitch);
    bool Unchanged() const;
    void CheckUnmarked();
    void CheckCopies(Vec2 output);
    void CheckStillHeadless(Application& app);

    Application& mApp;
    SDL_Window* mWindow;
    SDL_Renderer* mRenderer;
    SDL_Surface* mSurface; // headless target, else null
    std::unique_ptr<TextureCache> mTextures;
    std::unique_ptr<FontLibrary> mFonts;
    std::unique_ptr<Painter> mPainter;
    std::unique_ptr<FrameComposer> mComposer;
    SDL_Texture* mFrame = nullptr; // windowed, accelerated: the frame, kept between presents
    bool mIntoWindow = false;      // software: drawn straight into the window's own pixels
    int mFrameWidth = 0;
    int mFrameHeight = 0;
    bool mInputThisFrame = false;
    bool mExposed = true;     // the window needs its frame shown again
    int mStillFrames = 0;     // frames looked at in a row that changed nothing
    std::uint64_t mPresented = 0;
    std::unique_ptr<UiInput> mUi;
    InputState mInput;
    std::vector<InputEvent> mQueued;
    Color mBackground{24, 28, 40, 255};
    long long mFinger = -1; // the finger that is the primary pointer
    bool mFullscreen = false;
    // What the last recorded frame was recorded from.
    std::uint64_t mRecordedMark = 0;
    Vec2 mRecordedOutput{};
    Color mRecordedBackground{};
    std::uint64_t mRecorded = 0;
    std::size_t mCopied = 0;
    bool mLastComposed = false; // the composer's last frame is the last one recorded
    MarkCheck mMarkCheck = MarkCheck::Off;
    int mUnmarkedChanges = 0;
    std::uint64_t mSeenMark = 0; // headless check: the mark of the previous frame
};

} // namespace engine
