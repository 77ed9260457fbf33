/*
 * Opens a window with its renderer and turns each frame's SDL events into engine input, pause and
 * quit state, and text entry. Create makes the two SDL handles and passes them to the object,
 * which puts its dialog, URL opener and sprite measure into engine-wide slots and takes them out
 * again when destroyed. In a frame PollInput comes first, since it refreshes the screen size and
 * the input, then Render draws and Present shows the result. A focused text field switches SDL's
 * text input on, and keyboard steering is held back meanwhile.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Url.h"
#include "engine/render/Drawing.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSizes.h"

namespace sdl {

namespace {

// Drivers without a GPU context of their own: there the renderer must be asked for software
// explicitly, or SDL tries OpenGL and fails.
bool SoftwareOnlyDriver() {
    // The name is null until SDL's video has started; that counts as not software-only.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Tries the renderers in falling order: accelerated with vsync, accelerated without it, then
// software. With `software` set the first two are skipped. The result is null only when the
// software renderer fails as well.
SDL_Renderer* MakeRenderer(SDL_Window* window, bool software) {
    if (!software) {
        if (SDL_Renderer* r = SDL_CreateRenderer(
                window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
            return r;
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) return r;
        engine::Log::Line(std::string("no accelerated renderer (") + SDL_GetError() +
                          "): drawing in software");
    }
    // Left to itself SDL shows a software frame through an OpenGL texture of its own; the
    // driver's plain framebuffer is cheaper and needs no GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// A sprite's size is that of its picture in pixels; a name that does not load gets the default
// size instead.
glm::vec2 NaturalSize(std::string_view name) {
    const auto sprite = engine::Resources::LoadSprite(name);
    if (!sprite) return engine::SpriteSizes::kDefault;
    return {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
}

// Null at the first missing link: no event system, nothing selected, a selected object without an
// InputField, or a field that is selected but not focused.
const engine::InputField* FocusedInputField() {
    const engine::EventSystem* events = engine::EventSystem::current();
    const engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    const auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    return field && field->isFocused() ? field : nullptr;
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const WindowSettings& settings,
                                                 std::string& error) {
    SDL_Window* window = SDL_CreateWindow(
        settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
        settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = MakeRenderer(window, settings.software || SoftwareOnlyDriver());
    if (!renderer) {
        // The error text is copied before the window is destroyed, as a later SDL call may replace
        // it.
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. From here on the object owns
    // both handles, and its destructor frees them.
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(window, renderer, settings));
}

SdlPlatform::SdlPlatform(SDL_Window* window, SDL_Renderer* renderer, WindowSettings settings)
    : window_(window), renderer_(renderer), settings_(std::move(settings)) {
    SDL_RendererInfo info{};
    // Asked of the finished renderer, since vsync may have been given up on the way through
    // MakeRenderer's fallbacks.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name ? info.name : "";
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    engine::Log::Line("renderer: " + rendererName_ + (vsync_ ? " (vsync)" : ""));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The font comes from settings_, because the parameter of nearly the same name has been moved
    // from.
    drawer_ = std::make_unique<SdlRenderer>(renderer_, settings_.font);
    UpdateScreenSize();
    // SDL starts with text input on; only a focused InputField wants it (and the IME).
    SDL_StopTextInput();
    engine::NativeDialog::SetCurrent(&dialog_);
    engine::Url::SetOpener([](std::string_view address) {
        const std::string url(address);
        engine::Log::Line("open url: " + url);
        if (SDL_OpenURL(url.c_str()) != 0)
            engine::Log::Line(std::string("cannot open the url: ") + SDL_GetError());
    });
    engine::SpriteSizes::Set(NaturalSize);
    engine::Drawing::SetOn(true);
}

SdlPlatform::~SdlPlatform() {
    engine::Drawing::SetOn(false);
    engine::SpriteSizes::Set({});
    engine::Url::SetOpener({});
    // Another dialog may have been made current since; only our own is withdrawn, because it ends
    // with this object.
    if (&engine::NativeDialog::Current() == &dialog_) engine::NativeDialog::SetCurrent(nullptr);
    if (textInput_) SDL_StopTextInput();
    // Reset by hand because members are destroyed after this body, when the renderer would already
    // be gone.
    drawer_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void SdlPlatform::UpdateScreenSize() {
    int pw = 0;
    int ph = 0;
    int ww = 0;
    int wh = 0;
    // On failure the last known size and scale stay in use.
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) return;
    SDL_GetWindowSize(window_, &ww, &wh);
    engine::Screen::width = pw;
    engine::Screen::height = ph;
    // A window size of zero keeps the old scale and avoids dividing by zero. An output 2560 pixels
    // wide in a window 1280 points wide gives 2 pixels per point.
    if (ww > 0 && wh > 0) {
        input_.SetPixelsPerPoint({static_cast<float>(pw) / static_cast<float>(ww),
                                  static_cast<float>(ph) / static_cast<float>(wh)});
    }
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& e) {
    const bool pausing = settings_.pauseWhenInactive;
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (pausing) pause_.SetFocused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Regaining focus is passed on whatever the setting says; only the events that would
            // start a pause depend on it. The same holds for minimising and restoring below.
            pause_.SetFocused(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (pausing) pause_.SetMinimised(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            pause_.SetMinimised(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
    }
}

void SdlPlatform::PollInput(engine::InputState& input) {
    UpdateScreenSize();
    input.touchSupported = SDL_GetNumTouchDevices() > 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit_ = true;
        if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window);
        // Window events come here too, after HandleWindowEvent, so on a resize the screen size and
        // scale are already the new ones.
        input_.Handle(event, input);
    }
    PlayScript(input);
    // Letters typed into a name are not steering.
    if (!textInput_) input_.Finish(input);
    FollowTextInput();
}

void SdlPlatform::PlayScript(engine::InputState& input) {
    // The small margin absorbs rounding in a clock summed from frame steps: ten steps of 0.1 give
    // 0.9999999999999999, and an event timed at 1.0 would otherwise come a frame late.
    const double now = engine::Time::unscaledTime + 1e-9;
    // Stops at the first event that is not yet due, so the list must be in ascending time. One
    // long frame may play several events.
    while (nextEvent_ < script_.events.size() && script_.events[nextEvent_].time <= now) {
        const engine::ScriptEvent& e = script_.events[nextEvent_++];
        // What ApplyScriptEvent does not take is used as an answer to the dialog; with no question
        // open the event is passed over.
        if (!engine::ApplyScriptEvent(e, input) && dialog_.openQuestions() > 0)
            dialog_.Respond(e.answer);
    }
}

void SdlPlatform::FollowTextInput() {
    const engine::InputField* field = FocusedInputField();
    const bool wanted = field != nullptr;
    // Goes on only when the state changes, so SDL and the text entry hook are not told again in
    // every frame.
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted) {
        // The IME's composition window opens under the field, not in a corner of the screen.
        SDL_Rect at = FieldRectInWindow(*field);
        SDL_SetTextInputRect(&at);
        SDL_StartTextInput();
        if (textEntry_.begin) textEntry_.begin(at, field->text());
    } else {
        SDL_StopTextInput();
        if (textEntry_.end) textEntry_.end();
    }
}

SDL_Rect ToWindowRect(const Quad& quad, glm::ivec2 output, glm::ivec2 window) {
    // Engine pixels have their origin at the bottom left; the window's points at the top left,
    // fewer of them than pixels on a high-DPI screen.
    const float sx = static_cast<float>(window.x) / static_cast<float>(std::max(output.x, 1));
    const float sy = static_cast<float>(window.y) / static_cast<float>(std::max(output.y, 1));
    const glm::vec2 a = quad.origin;
    // The corner opposite the origin. An edge may be negative, so min and max sort the two corners
    // before the size is taken.
    const glm::vec2 b = quad.origin + quad.xEdge + quad.yEdge;
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 hi = glm::max(a, b);
    // The rectangle's top edge, hi.y, becomes its y once flipped. With output 2560x1440 and window
    // 1280x720, corners (200, 100) and (600, 180) give x 100, y (1440 - 180) * 0.5 = 630, width
    // 200 and height 40.
    return SDL_Rect{static_cast<int>(std::lround(lo.x * sx)),
                    static_cast<int>(std::lround((static_cast<float>(output.y) - hi.y) * sy)),
                    static_cast<int>(std::lround((hi.x - lo.x) * sx)),
                    static_cast<int>(std::lround((hi.y - lo.y) * sy))};
}

SDL_Rect SdlPlatform::FieldRectInWindow(const engine::InputField& field) const {
    const auto* rect = field.gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return SDL_Rect{0, 0, 0, 0};
    glm::ivec2 output{1};
    glm::ivec2 window{1};
    SDL_GetRendererOutputSize(renderer_, &output.x, &output.y);
    SDL_GetWindowSize(window_, &window.x, &window.y);
    return ToWindowRect(UiDrawer::RectQuad(*rect), output, window);
}

bool SdlPlatform::minimised() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void SdlPlatform::Render(engine::Scene& scene) {
    // After the frame's phases: an open question gets its widgets before they are drawn.
    dialog_.Tick();
    // The dialog has had its tick by now, so it keeps running even while nothing is drawn.
    if (minimised()) return;
    drawer_->Draw(scene);
}

void SdlPlatform::Present() {
    if (!minimised()) SDL_RenderPresent(renderer_);
}

}  // namespace sdl
