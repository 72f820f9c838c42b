#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class AudioClip;
// Clips are shared: the sound table, the sources and the backend's voices may all hold one,
// and a clip made by a test must outlive whichever of them still refers to it.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// A sound loaded into memory: 16-bit PCM samples, mono or stereo, interleaved frame by frame.
// Clips are immutable once made, so any number of sources can play one at the same time.
class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> data);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    // Sample frames per second.
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int samples() const { return static_cast<int>(data_.size()) / channels_; }
    // Seconds the clip lasts when played at pitch 1.
    float length() const { return static_cast<float>(lengthSeconds_); }
    double lengthAsDouble() const { return lengthSeconds_; }
    const std::vector<int16_t>& data() const { return data_; }

    // A silent clip of the given length, for code that needs a clip of known duration.
    static AudioClipRef Create(std::string name, int lengthSamples, int channels, int frequency);

    // Decodes a RIFF/WAVE file held in memory. Only uncompressed 16-bit PCM with one or two
    // channels is accepted; anything else logs an error naming the clip and gives none.
    static AudioClipRef FromWav(std::string name, std::span<const uint8_t> bytes);

    // The clip of a resource path such as "btn_click", read from the matching .wav file. Each
    // file is decoded once and shared afterwards. A missing or unreadable resource logs a warning
    // and gives none, so the caller can carry on without that sound.
    static AudioClipRef Load(std::string_view resourcePath);

    // Forgets every cached clip; clips still held elsewhere stay valid.
    static void ClearCache();

private:
    std::string name_;
    int channels_;
    int frequency_;
    double lengthSeconds_;
    std::vector<int16_t> data_;
};

}  // namespace hb
