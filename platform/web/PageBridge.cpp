/*
 * Passes strings and flags between the game and the web page through small JavaScript functions. A
 * string is read in two calls, one for its size and one to copy it into a buffer of that size.
 */
#include "platform/web/PageBridge.h"

#include <emscripten.h>

#include <vector>

namespace web {

namespace {

// Counts UTF-8 bytes plus the closing zero: "?seed=7" needs 8.
EM_JS(int, PageQueryBytes, (), { return lengthBytesUTF8(location.search) + 1; });
EM_JS(void, CopyPageQuery, (char* out, int size), { stringToUTF8(location.search, out, size); });
EM_JS(int, PageLanguageBytes, (), { return lengthBytesUTF8(navigator.language || "") + 1; });
EM_JS(void, CopyPageLanguage, (char* out, int size),
      { stringToUTF8(navigator.language || "", out, size); });
// The handler is optional; without one on Module the call does nothing.
EM_JS(void, PageLanguageChosen, (const char* code), {
    if (Module.onLanguage) Module.onLanguage(UTF8ToString(code));
});
EM_JS(int, PageHiddenNow, (), { return document.hidden ? 1 : 0; });
// The coarse pointer condition keeps a tall desktop window used with a mouse from counting as
// upright.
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
    // Stops at the closing zero, so an empty query gives an empty string.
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

}  // namespace web
