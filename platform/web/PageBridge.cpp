#include "platform/web/PageBridge.h"

#include <emscripten.h>

#include <vector>

#include "platform/web/WebRun.h"

namespace web {

namespace {

WebRun* current = nullptr;

EM_JS(int, PageQueryBytes, (), { return lengthBytesUTF8(location.search) + 1; });
EM_JS(void, CopyPageQuery, (char* out, int size), { stringToUTF8(location.search, out, size); });
EM_JS(int, PageLanguageBytes, (), { return lengthBytesUTF8(navigator.language || "") + 1; });
EM_JS(void, CopyPageLanguage, (char* out, int size),
      { stringToUTF8(navigator.language || "", out, size); });
EM_JS(void, PageLanguageChosen, (const char* code), {
    if (Module.onLanguage) Module.onLanguage(UTF8ToString(code));
});
EM_JS(int, PageHiddenNow, (), { return document.hidden ? 1 : 0; });
EM_JS(int, PageUprightNow, (), {
    return window.matchMedia("(orientation: portrait) and (pointer: coarse)").matches ? 1 : 0;
});
EM_JS(void, PageStartFailed, (const char* reason), {
    if (Module.onStartFailed) Module.onStartFailed(UTF8ToString(reason));
});

}  // namespace

std::string PageQuery() {
    std::vector<char> buffer(static_cast<std::size_t>(PageQueryBytes()));
    CopyPageQuery(buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data());
}

std::string PageLanguage() {
    std::vector<char> buffer(static_cast<std::size_t>(PageLanguageBytes()));
    CopyPageLanguage(buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data());
}

void TellPageLanguage(const char* code) {
    PageLanguageChosen(code);
}

bool PageHidden() {
    return PageHiddenNow() != 0;
}

bool PageUpright() {
    return PageUprightNow() != 0;
}

void ShowStartFailure(const std::string& reason) {
    PageStartFailed(reason.c_str());
}

WebRun* CurrentRun() {
    return current;
}

void SetCurrentRun(WebRun* run) {
    current = run;
}

}  // namespace web

// Called by the page: a hidden page or a phone held upright pauses the game.
extern "C" {

EMSCRIPTEN_KEEPALIVE void swarm_set_hidden(int hidden) {
    if (web::WebRun* run = web::CurrentRun()) run->SetHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void swarm_set_upright(int upright) {
    if (web::WebRun* run = web::CurrentRun()) run->SetUpright(upright != 0);
}

// The page's editable element over a name field: its whole text after each change, and at the
// end of the edit.
EMSCRIPTEN_KEEPALIVE void swarm_text_entry(const char* text, int done) {
    if (web::WebRun* run = web::CurrentRun()) run->EnterText(text ? text : "", done != 0);
}

// 1 when the game took the browser's Back (a match is on), 0 when the page should go back.
EMSCRIPTEN_KEEPALIVE int swarm_back() {
    web::WebRun* run = web::CurrentRun();
    return run && run->Back() ? 1 : 0;
}

}  // extern "C"
