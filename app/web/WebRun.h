#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/sdl/FocusPause.h"
#include "platform/web/FrameTimes.h"
#include "platform/web/PageSettings.h"

namespace engine {
class Engine;
}
namespace app {
class RunServices;
}
namespace sdl {
class SdlPlatform;
class SdlSystem;
}  // namespace sdl

namespace web {

// The game in a browser tab: SDL's window on the page's canvas, drawn as the desktop draws it,
// the data folder on the browser's storage (mounted and loaded by the page before main), and
// one frame per animation frame of the page. A match left hidden comes back paused, with its
// menu: the player may not be ready when the page shows again.
class WebRun {
public:
    // The folder the page mounts on the browser's storage.
    static constexpr const char* kDataPath = "/data";

    // Null with the reason when SDL, or every renderer (WebGL and the 2D canvas), fails.
    static std::unique_ptr<WebRun> Start(const PageSettings& settings, std::string& error);
    WebRun(const WebRun&) = delete;
    WebRun& operator=(const WebRun&) = delete;
    ~WebRun();

    void Frame();
    // Hidden: another tab, the phone locked. Upright: a phone in portrait, where the page asks
    // to turn it. Either pauses the game; it goes on where it was once neither holds.
    void SetHidden(bool hidden);
    void SetUpright(bool upright);
    // The browser's Back: during a match it opens or closes the pause menu, as Escape does, and
    // says true; elsewhere false, and the page goes back as a page does.
    bool Back();
    // A replay file in the data folder watched from the welcome screen; one that does not play
    // is removed and its reason shown on the list.
    bool OpenReplay(const std::string& file);
    // The page's text entry: the whole text of the field being edited, and whether the edit is
    // over (Enter, or the element left).
    void EnterText(const std::string& text, bool done);

    // The whole frame, and its last part: handing the drawing to the browser (SDL's present).
    FrameTimes& frameTimes() { return frameTimes_; }
    FrameTimes& presentTimes() { return presentTimes_; }
    // The frames that made no new texture (no new text or sprite size to rasterise).
    FrameTimes& steadyTimes() { return steadyTimes_; }
    sdl::SdlPlatform& platform() { return *platform_; }

private:
    explicit WebRun(const PageSettings& settings);

    app::Options options_;
    std::unique_ptr<sdl::SdlSystem> system_;
    std::unique_ptr<app::RunServices> services_;
    std::unique_ptr<sdl::SdlPlatform> platform_;
    std::unique_ptr<engine::Engine> engine_;
    sdl::FocusPause pause_;
    FrameTimes frameTimes_;
    FrameTimes presentTimes_;
    FrameTimes steadyTimes_;
    double lastFrameMs_ = 0.0;
    bool restartClock_ = true;
    bool firstFrameDrawn_ = false;
    int pageLanguage_ = -1;  // the language the page was last told of
};

// The run the main loop and the page's calls (pause, test hook) act on, or null before it starts.
WebRun* CurrentRun();
void SetCurrentRun(WebRun* run);

}  // namespace web
