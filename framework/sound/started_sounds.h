#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace hb {

// An effect that began to play: the frame, the channel it took and its sound id (-1 for a
// clip that is not in the sound table).
struct StartedSound {
    uint64_t frame = 0;
    int channel = -1;
    int id = -1;
};

// The effects started since the last Drain, kept in a fixed ring so that playing a sound never
// allocates. When more start than the ring holds, the oldest are overwritten and counted.
class StartedSounds {
public:
    static constexpr std::size_t kCapacity = 64;

    void Add(const StartedSound& sound) {
        if (count_ == kCapacity) {
            ++dropped_;
        } else {
            ++count_;
        }
        ring_[next_] = sound;
        next_ = (next_ + 1) % kCapacity;
    }

    std::size_t size() const { return count_; }
    // Effects overwritten before anyone read them.
    uint64_t dropped() const { return dropped_; }

    // Calls fn(sound) for each kept effect, oldest first, then empties the ring.
    template <class Fn>
    void Drain(Fn&& fn) {
        const std::size_t first = (next_ + kCapacity - count_) % kCapacity;
        for (std::size_t k = 0; k < count_; ++k) fn(ring_[(first + k) % kCapacity]);
        count_ = 0;
        dropped_ = 0;
    }

private:
    std::array<StartedSound, kCapacity> ring_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace hb
