#pragma once

#include <memory>

#include "app/CommandLine.h"

namespace engine {
class SqlitePrefsStore;
}

namespace app {

// The services every run needs (data folder, preference store, resources), installed for the
// length of the run.
class RunServices {
public:
    explicit RunServices(const Options& options);
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;
    ~RunServices();

private:
    std::unique_ptr<engine::SqlitePrefsStore> prefs_;
};

}  // namespace app
