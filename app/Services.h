#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/CommandLine.h"

namespace engine {
class SqlitePrefsStore;
}

namespace app {

// Sets the data folder from the options and takes it for this process (engine::DataLock). When
// another process holds it, or no lock can be taken there, files are read-only from now on, a
// line on stderr says so, and it returns false. A batch takes the folder before it forks its
// workers, which share the hold.
bool HoldDataFolder(const Options& options);

// The services every run needs (data folder, preference store, resources), installed for the
// length of the run. A window run also keeps its log in the data folder (kLogFileName).
class RunServices {
public:
    static constexpr const char* kLogFileName = "swarm-arena.log";

    explicit RunServices(const Options& options, bool logToFile = false);
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;
    ~RunServices();

private:
    std::unique_ptr<engine::SqlitePrefsStore> prefs_;
    // The resources' folder before --assets moved it, put back when the run ends.
    std::optional<std::filesystem::path> resourcesBefore_;
    bool logToFile_ = false;
};

}  // namespace app
