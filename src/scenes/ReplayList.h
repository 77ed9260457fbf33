#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// The welcome screen's list of the kept replays, behind a button of its own, and the notice of a
// replay that would not play.
namespace scenes {

struct ReplayEntry {
    std::string file;
    std::int64_t startedAt = 0;
    std::uint8_t mode = 0;
    std::uint32_t place = 0;
    std::uint32_t followers = 0;
};
// Where the kept replays are (the app's data folder): the list, newest first, and the opening of
// one, which starts watching it or gives the reason it does not play.
using ListReplaysFn = std::vector<ReplayEntry> (*)();
using OpenReplayFn = bool (*)(const std::string& file, std::string& error);
void SetReplaySource(ListReplaysFn list, OpenReplayFn open);

// Where the list can also save the newest kept replay as a file and watch one picked from the
// device (the web's; without them the list has neither button).
using ShareFn = void (*)();
void SetReplaySharing(ShareFn download, ShareFn pick);

// A replay file to watch from the welcome screen, as a row of the list opens one: false (the
// reason shown on the open list) when it does not play or no welcome screen is up.
bool OpenReplayFile(const std::string& file);

// Shown on the next welcome screen, with the list open.
void ShowReplayNotice(std::string text);

void BuildReplayList(engine::Scene& scene, engine::GameObject& canvas);

}  // namespace scenes
