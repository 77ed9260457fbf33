#pragma once

#include <string>

namespace sdl {

// SDL's video, image and font subsystems for the length of a run. Sets the hints that must be in
// place before the first window: touches are never also reported as mouse clicks.
class SdlSystem {
public:
    SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;
    ~SdlSystem();

    bool ok() const { return error_.empty(); }
    // Why the start failed (SDL's own message), empty when it did not.
    const std::string& error() const { return error_; }
    // SDL falls back to its offscreen driver when there is no display: true then, unless that
    // driver was asked for by SDL_VIDEODRIVER.
    bool fellBackToNoDisplay() const;

private:
    std::string error_;
    bool video_ = false;
    bool image_ = false;
    bool ttf_ = false;
};

}  // namespace sdl
