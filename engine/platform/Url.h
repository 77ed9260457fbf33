#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Opens an address in the user's browser; headless runs only log it.
class Url {
public:
    using Opener = std::function<void(std::string_view)>;
    static void Open(std::string_view address);
    static void SetOpener(Opener opener);
};

}  // namespace engine
