#pragma once

#include <cstdint>

namespace hb {

// The device's hardware score on the scale the profile bands are cut on (20, 35, 50 and 65).
class HardwareScore {
public:
    virtual ~HardwareScore() = default;
    // Measures (or re-reads) the device and returns the score.
    virtual float Compute() = 0;
};

// What the desktop machine reports about itself.
struct MachineInfo {
    unsigned cores = 0;
    uint64_t memoryBytes = 0;
};

// How the stand-in score weighs a machine; tuned in assets/device_profile.json.
struct MachineScoreWeights {
    float pointsPerCore = 5.0f;
    float pointsPerGiB = 3.0f;
    float maxScore = 100.0f;
};

// The stand-in score: points for each core and each GiB of memory, capped. A machine that
// reports nothing scores 0 and lands in the lowest band, the safe guess.
float ScoreMachine(const MachineInfo& machine, const MachineScoreWeights& weights);

// Scores the machine the game runs on from its core count and physical memory.
class MachineHardwareScore final : public HardwareScore {
public:
    explicit MachineHardwareScore(MachineScoreWeights weights = LoadWeights())
        : weights_(weights) {}
    float Compute() override { return ScoreMachine(Probe(), weights_); }

    static MachineInfo Probe();
    // From the "machineScore" object of device_profile.json; defaults when it is missing.
    static MachineScoreWeights LoadWeights();

private:
    MachineScoreWeights weights_;
};

// A fixed score, for tests and for forcing a band by hand.
class FixedHardwareScore final : public HardwareScore {
public:
    explicit FixedHardwareScore(float score) : score_(score) {}
    float Compute() override { return score_; }

private:
    float score_;
};

}  // namespace hb
