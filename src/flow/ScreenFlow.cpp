/*
 * Turns the way a screen ended into the load of the next scene. Both GoTo overloads boil their
 * target down to a Finish and end in Finished, which looks that finish up in kWays for the active
 * screen and hands the resulting scene name to SceneManager. No state is kept here: the current
 * screen is read from the active scene on each call. A refusal logs its reason and returns false
 * before anything is loaded.
 */
#include "src/flow/ScreenFlow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace flow {

namespace {

struct Way {
    Screen from;
    Finish how;
    Screen to;
};

// Every way between the screens. A pair missing here has no way out.
constexpr Way kWays[] = {
    {Screen::welcome, Finish::startMatch, Screen::play},
    {Screen::welcome, Finish::again, Screen::welcome},
    {Screen::play, Finish::again, Screen::play},
    {Screen::play, Finish::back, Screen::welcome},
};

const char* FinishName(Finish how) {
    switch (how) {
        case Finish::startMatch:
            return "startMatch";
        case Finish::again:
            return "again";
        case Finish::back:
            return "back";
    }
    return "?";
}

// Empty both when no scene is active and when the active scene's name belongs to neither screen,
// so callers refuse the two cases alike.
std::optional<Screen> ActiveScreen() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? ScreenNamed(scene->name()) : std::nullopt;
}

// The finish that leads from `from` to `to`, if the table holds one.
std::optional<Finish> FinishTowards(Screen from, Screen to) {
    // The first matching row wins: play to play gives again, play to welcome gives back. No two
    // rows share the same from and to, so row order does not matter yet.
    for (const Way& way : kWays)
        if (way.from == from && way.to == to) return way.how;
    return std::nullopt;
}

bool Refuse(const std::string& why) {
    engine::Log::Line("screen change refused: " + why);
    return false;
}

}  // namespace

const char* NameOf(Screen screen) {
    // Any value but play reads as the welcome name, so a third Screen needs its own branch here
    // and in ScreenNamed.
    return screen == Screen::play ? kPlayName : kWelcomeName;
}

std::optional<Screen> ScreenNamed(std::string_view sceneName) {
    if (sceneName == kWelcomeName) return Screen::welcome;
    if (sceneName == kPlayName) return Screen::play;
    return std::nullopt;
}

std::optional<Screen> Next(Screen from, Finish how) {
    for (const Way& way : kWays)
        if (way.from == from && way.how == how) return way.to;
    return std::nullopt;
}

bool Finished(Finish how) {
    const std::optional<Screen> from = ActiveScreen();
    if (!from) return Refuse(std::string("no screen is active to finish ") + FinishName(how));
    const std::optional<Screen> to = Next(*from, how);
    if (!to) return Refuse(std::string(NameOf(*from)) + " has no way out on " + FinishName(how));
    return engine::SceneManager::LoadScene(NameOf(*to));
}

bool GoTo(std::string_view sceneName) {
    const std::optional<Screen> to = ScreenNamed(sceneName);
    if (!to) return Refuse("unknown screen " + std::string(sceneName));
    const std::optional<Screen> from = ActiveScreen();
    if (!from) return Refuse("no screen is active to leave for " + std::string(sceneName));
    const std::optional<Finish> how = FinishTowards(*from, *to);
    if (!how) return Refuse(std::string(NameOf(*from)) + " has no way to " + NameOf(*to));
    // Finished looks the pair up once more. Each from and how occurs in one row only, so it
    // arrives at the same target.
    return Finished(*how);
}

bool GoTo(int buildIndex) {
    const std::string_view name = engine::SceneManager::SceneName(buildIndex);
    if (name.empty()) return Refuse("unknown screen index " + std::to_string(buildIndex));
    return GoTo(name);
}

}  // namespace flow
