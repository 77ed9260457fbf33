/*
 * Starts SDL, SDL_image and SDL_ttf in that order and stops at the first failure, with a flag for
 * each stage reached so that the destructor undoes just those.
 */
#include "platform/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace sdl {

SdlSystem::SdlSystem() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other direction as well: a mouse is not reported as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Sprites are drawn a little off their rasterised size; linear filtering hides the step.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = SDL_GetError();
        return;
    }
    video_ = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error_ = std::string("SDL_image: ") + IMG_GetError();
        return;
    }
    image_ = true;
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        return;
    }
    ttf_ = true;
}

bool SdlSystem::fellBackToNoDisplay() const {
    const char* driver = video_ ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver) return false;
    const std::string name(driver);
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // With the variable unset, running on dummy gives true; with SDL_VIDEODRIVER=dummy it gives
    // false.
    return !asked || name != asked;
}

SdlSystem::~SdlSystem() {
    if (ttf_) TTF_Quit();
    if (image_) IMG_Quit();
    if (video_) SDL_Quit();
}

}  // namespace sdl
