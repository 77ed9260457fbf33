/*
 * Shows the kept replays on the welcome screen and opens the one chosen. The callbacks and a
 * waiting notice sit in one static Source that outlasts scenes; they have to be set before
 * BuildReplayList, which reads them to decide on rows and buttons. A row and OpenReplayFile both
 * end in ReplayNotice::Open, which either starts the match flow or brings the panel up with the
 * reason.
 */
#include "src/scenes/ReplayList.h"

#include <ctime>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/data/Texts.h"
#include "src/flow/ScreenFlow.h"
#include "src/scenes/PlayScene.h"
#include "src/scenes/UiBuild.h"

namespace scenes {

using engine::GameObject;
using namespace scenes::ui;

namespace {

// As many as fit: the tops run from -100 to -358 in steps of 86, so the last row ends at -426, 22
// units above the close button.
constexpr std::size_t kRows = 4;

// A null callback means that the feature is absent: no entries, no opening, or no button for it.
struct Source {
    ListReplaysFn list = nullptr;
    OpenReplayFn open = nullptr;
    ShareFn download = nullptr;
    ShareFn pick = nullptr;
    std::string notice;
};

// Made on the first call, so the setters may run before any scene exists.
Source& S() {
    static Source source;
    return source;
}

// Local time of the device, without the year; "?" if the time cannot be converted.
std::string Date(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "?";
    char text[32];
    std::strftime(text, sizeof text, "%m-%d %H:%M", &local);
    return text;
}

// A place of 0 means none and shows as a dash. Mode 1 is named as battle, any other value as
// relaxing.
std::string Row(const ReplayEntry& e) {
    std::string place;
    if (e.place > 0) Texts::FormatPlace(place, static_cast<int>(e.place));
    return Texts::Formatted(
        TextId::replaysRow,
        {{Slot::name, Date(e.startedAt)},
         {Slot::reason, Texts::Get(e.mode == 1 ? TextId::battleMode : TextId::relaxingMode)},
         {Slot::place, place.empty() ? std::string("-") : place},
         {Slot::count, static_cast<long long>(e.followers)}});
}

// The open list's notice: where the reason of a replay that does not play is shown.
class ReplayNotice : public engine::Component {
public:
    engine::Text* text = nullptr;
    GameObject* layer = nullptr;

    // On success the old notice is dropped, so it does not return with the next welcome screen,
    // and the flow goes on to the match. On failure the panel is shown even if it was closed.
    // Without an open callback the replay is refused with an empty reason.
    bool Open(const std::string& file) {
        std::string error;
        if (S().open && S().open(file, error)) {
            S().notice.clear();
            flow::Finished(flow::Finish::startMatch);
            return true;
        }
        text->text = Texts::Formatted(TextId::replayRefused, {{Slot::reason, error}});
        layer->SetActive(true);
        return false;
    }
};

}  // namespace

void SetReplaySharing(ShareFn download, ShareFn pick) {
    S().download = download;
    S().pick = pick;
}

// The ReplayNotice on the panel tells that the list is there. Without an active scene, the panel
// or that component the answer is false, and the open callback is not called.
bool OpenReplayFile(const std::string& file) {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    GameObject* layer = scene ? scene->Find("ReplaysPanel", true) : nullptr;
    ReplayNotice* notice = layer ? layer->GetComponent<ReplayNotice>() : nullptr;
    return notice && notice->Open(file);
}

void SetReplaySource(ListReplaysFn list, OpenReplayFn open) {
    S().list = list;
    S().open = open;
}

// Waits for the next BuildReplayList; a second call before that replaces the first text.
void ShowReplayNotice(std::string text) {
    S().notice = std::move(text);
}

void BuildReplayList(engine::Scene& scene, GameObject& canvas) {
    GameObject& open =
        Widget(scene, canvas, "ReplaysButton", {{0, 0}, {0, 0}, {150, 68}, {24, 24}});
    engine::Button& openButton = AddButton(scene, open, "UI/Button", TextId::replaysOpen, 26);

    GameObject& layer = Backdrop(scene, canvas, "ReplaysPanel", {0.05f, 0.07f, 0.12f, 0.9f});
    GameObject& panel =
        Widget(scene, layer, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {640, 530}, {0, 0}});
    AddImage(panel, "UI/PanelDark");
    GameObject& title = Widget(scene, panel, "Title", {{0.5f, 1}, {0.5f, 1}, {560, 50}, {0, -10}});
    AddLine(title, TextId::replaysTitle, 32).color = kYellow;
    GameObject& notice =
        Widget(scene, panel, "Notice", {{0.5f, 1}, {0.5f, 1}, {600, 36}, {0, -58}});
    engine::Text& noticeText = AddLine(notice, S().notice, 24, engine::TextAnchor::MiddleCenter,
                                       engine::TextFit::ShrinkLineCutMiddle);
    noticeText.minFontSize = 17;  // 12 CSS pixels on a phone 390 pixels high
    noticeText.color = {1.0f, 0.55f, 0.45f, 1.0f};
    ReplayNotice& opener = layer.AddComponent<ReplayNotice>();
    opener.text = &noticeText;
    opener.layer = &layer;

    // Read once per build, so the rows stay as they were when the screen was made.
    const std::vector<ReplayEntry> entries = S().list ? S().list() : std::vector<ReplayEntry>{};
    float y = -100.0f;
    for (std::size_t i = 0; i < kRows && i < entries.size(); ++i) {
        GameObject& o =
            Widget(scene, panel, "ReplayRow", {{0.5f, 1}, {0.5f, 1}, {600, 68}, {0, y}});
        engine::Button& b = AddButton(scene, o, "UI/Button", Row(entries[i]), 24);
        // Each listener needs its own copy, since the entries are gone when this function returns.
        const std::string file = entries[i].file;
        ReplayNotice* target = &opener;
        b.onClick.AddListener([file, target] { target->Open(file); });
        y -= 86.0f;  // 18 apart: 12 CSS pixels between two thumbs' targets on a phone
    }
    if (entries.empty()) {
        GameObject& none =
            Widget(scene, panel, "NoReplays", {{0.5f, 0.5f}, {0.5f, 0.5f}, {560, 40}, {0, 0}});
        AddLine(none, TextId::replaysNone, 26).color = kPaper;
    }
    GameObject& close =
        Widget(scene, panel, "CloseButton", {{0.5f, 0}, {0.5f, 0}, {200, 68}, {0, 14}});
    engine::Button& closeButton = AddButton(scene, close, "UI/Button", TextId::shopClose);
    GameObject* l = &layer;
    closeButton.onClick.AddListener([l] { l->SetActive(false); });
    // Beside the close button: the newest replay out to a file, a file in to watch.
    if (S().download && !entries.empty()) {
        GameObject& o =
            Widget(scene, panel, "DownloadReplay", {{0.5f, 0}, {0.5f, 0}, {190, 68}, {-212, 14}});
        // The callback is read again at the press and not captured, so one set later is used and
        // one set to null is skipped.
        AddButton(scene, o, "UI/Button", TextId::replaysDownload, 22).onClick.AddListener([] {
            if (S().download) S().download();
        });
    }
    if (S().pick) {
        GameObject& o =
            Widget(scene, panel, "ReplayFromFile", {{0.5f, 0}, {0.5f, 0}, {190, 68}, {212, 14}});
        AddButton(scene, o, "UI/Button", TextId::replaysFromFile, 22).onClick.AddListener([] {
            if (S().pick) S().pick();
        });
    }
    // Only shows the layer; the rows are not read again.
    openButton.onClick.AddListener([l] { l->SetActive(true); });
    // A refused replay brings the list up with the reason.
    layer.SetActive(!S().notice.empty());
    // The text already holds the notice. Clearing it here makes it show once and keeps the next
    // welcome screen from opening the list by itself.
    S().notice.clear();
}

}  // namespace scenes
