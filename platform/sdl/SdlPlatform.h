#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/ui/OverlayDialog.h"
#include "platform/sdl/FocusPause.h"
#include "platform/sdl/Quad.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"

namespace engine {
class InputField;
}

namespace sdl {

struct WindowSettings {
    std::string title = "Swarm Arena";
    int width = 1280;
    int height = 720;
    bool software = false;  // the software renderer even when acceleration works
    bool pauseWhenInactive = true;
    std::optional<std::filesystem::path> font;
};

// A rectangle in engine pixels as the window's points (top-left origin), for SDL calls that
// take window coordinates.
SDL_Rect ToWindowRect(const Quad& quad, glm::ivec2 output, glm::ivec2 window);

// The window backend: a resizable, high-DPI aware window and its renderer, input from SDL's
// events, the engine's overlay as the native dialog, and the browser for URLs. Screen::width and
// height are the renderer's output in pixels. Needs a started SdlSystem.
class SdlPlatform final : public engine::Platform {
public:
    // Null with the reason in `error` when no window or renderer could be made.
    static std::unique_ptr<SdlPlatform> Create(const WindowSettings& settings, std::string& error);
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override;

    void PollInput(engine::InputState& input) override;
    void Render(engine::Scene& scene) override;
    bool quitRequested() const override { return quit_; }

    void Present();
    bool SavePng(const std::filesystem::path& file, std::string& error) const {
        return drawer_->SavePng(file, error);
    }
    void SetSteerHook(SdlInput::SteerHook hook) { input_.SetSteerHook(std::move(hook)); }
    // Where the system's own text entry takes over from SDL's (a browser's editable element, which
    // alone opens a phone's keyboard): told when a field starts an edit, with its rectangle in
    // window points and its text, and when the edit stops.
    struct TextEntryHook {
        std::function<void(const SDL_Rect& at, const std::string& text)> begin;
        std::function<void()> end;
    };
    void SetTextEntryHook(TextEntryHook hook) { textEntry_ = std::move(hook); }
    // Timed input after the window's own, for a scripted screenshot (a menu opened, a key).
    void SetScript(engine::InputScript script) {
        script_ = std::move(script);
        nextEvent_ = 0;
    }
    // Nothing is drawn while minimised; the run loop may sleep.
    bool minimised() const;
    bool vsync() const { return vsync_; }
    const std::string& rendererName() const { return rendererName_; }

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    engine::OverlayDialog& dialog() { return dialog_; }
    SdlRenderer& drawer() { return *drawer_; }

private:
    SdlPlatform(SDL_Window* window, SDL_Renderer* renderer, WindowSettings settings);

    void HandleWindowEvent(const SDL_WindowEvent& e);
    void UpdateScreenSize();
    void FollowTextInput();
    void PlayScript(engine::InputState& input);
    SDL_Rect FieldRectInWindow(const engine::InputField& field) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    WindowSettings settings_;
    std::unique_ptr<SdlRenderer> drawer_;
    SdlInput input_;
    FocusPause pause_;
    engine::OverlayDialog dialog_;
    engine::InputScript script_;
    std::size_t nextEvent_ = 0;
    bool quit_ = false;
    bool textInput_ = false;
    TextEntryHook textEntry_;
    bool vsync_ = false;
    std::string rendererName_;
};

}  // namespace sdl
