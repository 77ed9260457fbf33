// The page's entry point. The page has mounted and loaded the data folder before main runs.

#include <emscripten.h>

#include <string>

#include "app/web/WebRun.h"
#include "engine/core/Log.h"
#include "platform/web/PageBridge.h"
#include "platform/web/WebVibration.h"

int main() {
    // For the whole run, as the page is.
    static web::WebVibration vibration;
    engine::Vibration::SetCurrent(&vibration);
    const web::PageSettings settings = web::PageSettings::FromQuery(web::PageQuery());
    std::string error;
    std::unique_ptr<web::WebRun> run = web::WebRun::Start(settings, error);
    if (!run) {
        engine::Log::Line("cannot start: " + error);
        web::ShowStartFailure(error);
        return 1;
    }
    run->SetHidden(web::PageHidden());
    run->SetUpright(web::PageUpright());
    // The main loop outlives main: the page calls it on every animation frame.
    web::SetCurrentRun(run.release());
    emscripten_set_main_loop([] { web::CurrentRun()->Frame(); }, 0, 1);
    return 0;
}
