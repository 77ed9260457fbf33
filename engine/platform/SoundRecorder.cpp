/*
 * Effect names overwrite the oldest slot once the ring is full; next_ and count_ alone decide
 * which slots are live, so Clear() resets them and leaves the old strings in place.
 */
#include "engine/platform/SoundRecorder.h"

namespace engine {

SoundRecorder::SoundRecorder() {
    for (std::string& slot : ring_)
        slot.reserve(kNameRoom);
}

void SoundRecorder::PlayEffect(std::string_view name) {
    ring_[next_].assign(name);
    next_ = (next_ + 1) % kCapacity;
    if (count_ < kCapacity) ++count_;
}

std::vector<std::string> SoundRecorder::effects() const {
    std::vector<std::string> out;
    out.reserve(count_);
    // Adding kCapacity first keeps the unsigned subtraction from going below zero: with next_ 3, a
    // count_ of 256 starts at slot 3, a count_ of 3 at slot 0.
    const std::size_t first = (next_ + kCapacity - count_) % kCapacity;
    for (std::size_t i = 0; i < count_; ++i)
        out.push_back(ring_[(first + i) % kCapacity]);
    return out;
}

int SoundRecorder::Count(std::string_view name) const {
    int n = 0;
    for (const std::string& effect : effects())
        n += effect == name ? 1 : 0;
    return n;
}

void SoundRecorder::Clear() {
    next_ = 0;
    count_ = 0;
    music_.clear();
    volume_ = 1.0f;
    muted_ = false;
}

SoundRecorder& SoundRecorder::Fallback() {
    static SoundRecorder recorder;
    return recorder;
}

}  // namespace engine
