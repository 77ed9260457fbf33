#pragma once

namespace engine {

// A short buzz of the device, for what the player feels rather than sees (a hit, a capture).
// Presentation only: nothing the rules decide may depend on it. Where the device cannot buzz (the
// desktop, a browser without the Vibration API) the fallback stays still and only counts.
class Vibration {
public:
    virtual ~Vibration() = default;

    // Whether this device can buzz at all; the settings say "not available" where not.
    virtual bool Available() const = 0;
    virtual void Vibrate(int milliseconds) = 0;

    // The installed service, or the still fallback until one is installed. The caller keeps
    // ownership of what it installs; SetCurrent(nullptr) goes back to the fallback.
    static Vibration& Current();
    static void SetCurrent(Vibration* service);
    // Buzzes asked of the fallback since the last Reset (tests).
    static int FallbackCount();
    static void Reset();
};

}  // namespace engine
