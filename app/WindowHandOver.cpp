// The lean binary's window run: the same command line, handed over to the window binary beside
// it. The lean binary links none of SDL and its image, font and sound libraries, so a headless
// run (every test and tool) never loads them; a window run pays one exec for that.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "app/WindowRun.h"

#ifndef SWARM_WINDOW_BIN_NAME
#define SWARM_WINDOW_BIN_NAME "swarm-arena-window"
#endif

namespace app {

namespace {

// This process's own arguments, program name first, as the kernel keeps them.
std::vector<std::string> OwnArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t from = 0;
    while (from < all.size()) {
        const std::size_t end = all.find('\0', from);
        const std::size_t to = end == std::string::npos ? all.size() : end;
        args.emplace_back(all, from, to - from);
        from = to + 1;
    }
    return args;
}

}  // namespace

int RunWindow(const Options& /*options*/) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "swarm-arena: cannot find this program's folder (%s)\n",
                     ec.message().c_str());
        return 1;
    }
    const std::string window = (self.parent_path() / SWARM_WINDOW_BIN_NAME).string();
    std::vector<std::string> args = OwnArguments();
    if (args.empty()) args.emplace_back("swarm-arena");
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(window.c_str(), argv.data());
    std::fprintf(stderr, "swarm-arena: cannot start the window program %s: %s\n", window.c_str(),
                 std::strerror(errno));
    return 1;
}

}  // namespace app
