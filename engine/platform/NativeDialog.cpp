/*
 * Holds the process-wide pointer to the installed dialog, and a fallback that stands in while that
 * pointer is null.
 */
#include "engine/platform/NativeDialog.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
class UnansweredDialog final : public NativeDialog {
public:
    // The callback is dropped uncalled, so callers must not depend on an answer arriving.
    void ShowSelectDialog(const std::string& title, const std::string& message, const std::string&,
                          const std::string&, Answer) override {
        Log::Line("dialog (no platform to answer): " + title + " " + message);
    }
    void ShowSubmitDialog(const std::string& title, const std::string& message, const std::string&,
                          Answer) override {
        Log::Line("dialog (no platform to answer): " + title + " " + message);
    }
};

UnansweredDialog gFallback;
// Not owned: an installed dialog must outlive its use here.
NativeDialog* gCurrent = nullptr;
}  // namespace

NativeDialog& NativeDialog::Current() {
    return gCurrent ? *gCurrent : gFallback;
}

void NativeDialog::SetCurrent(NativeDialog* dialog) {
    gCurrent = dialog;
}

}  // namespace engine
