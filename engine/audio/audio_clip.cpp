/*
 * Turns WAV bytes into immutable shared clips and remembers them by file. Load resolves the
 * resource path, looks in the cache, and on a miss reads the whole file and passes it to FromWav,
 * which walks the chunks until it has a format followed by data. Failures log a message and come
 * back as null, so only the constructor and Create yield a clip without any such check.
 */
#include "engine/audio/audio_clip.h"

#include <fstream>
#include <iterator>
#include <map>

#include "engine/log.h"
#include "engine/resources.h"

namespace hb {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV is little-endian whatever the host is, so every field is read byte by byte.
uint16_t U16(std::span<const uint8_t> b, size_t at) {
    // The low byte comes first: 0x34 0x12 reads as 0x1234. The caller must have checked that both
    // bytes exist.
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
bool TagIs(std::span<const uint8_t> b, size_t at, std::string_view tag) {
    for (size_t i = 0; i < 4; ++i) {
        if (b[at + i] != static_cast<uint8_t>(tag[i])) return false;
    }
    return true;
}

AudioClipRef Refuse(const std::string& name, std::string_view why) {
    Log::Error("audio: cannot decode the clip \"" + name + "\": " + std::string(why));
    return nullptr;
}

std::map<std::string, AudioClipRef, std::less<>>& Cache() {
    static std::map<std::string, AudioClipRef, std::less<>> cache;
    return cache;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> data)
    : name_(std::move(name)),
      channels_(channels < 1 ? 1 : channels),
      frequency_(frequency),
      data_(std::move(data)) {
    // A trailing partial frame cannot be played; dropping it keeps samples() exact.
    data_.resize(data_.size() - data_.size() % static_cast<size_t>(channels_));
    // Computed after the trim because samples() divides the stored size by the channels: 44100
    // stereo values at 44100 Hz are 22050 frames, or 0.5 s. A frequency of 0 or less gives length
    // 0 instead of a bad division.
    lengthSeconds_ = frequency_ > 0 ? static_cast<double>(samples()) / frequency_ : 0.0;
}

AudioClipRef AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples < 0) lengthSamples = 0;
    if (channels < 1) channels = 1;
    // The length counts frames, so 100 frames in stereo need 200 values.
    std::vector<int16_t> silence(static_cast<size_t>(lengthSamples) * channels, 0);
    return std::make_shared<const AudioClip>(std::move(name), channels, frequency,
                                             std::move(silence));
}

AudioClipRef AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes) {
    // The 12-byte header is a tag, a size and a second tag. The size check comes first so that
    // TagIs stays inside the buffer; the size field itself is not used.
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        return Refuse(name, "not a RIFF/WAVE file");
    }
    bool haveFormat = false;
    uint16_t channels = 0;
    uint32_t frequency = 0;
    // Chunks other than "fmt " and "data" (LIST, fact, cue ...) are skipped; each is padded
    // to an even size.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees that body is within the buffer, so the subtraction cannot
        // wrap, whereas body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) return Refuse(name, "a chunk runs past the end of file");
        if (TagIs(bytes, at, "fmt ")) {
            // The last field read below is the bit depth at offsets 14 and 15, hence at least 16
            // bytes. Longer format chunks pass and their extra bytes are skipped.
            if (size < 16) return Refuse(name, "the format chunk is too short");
            const uint16_t format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            frequency = U32(bytes, body + 4);
            const uint16_t bits = U16(bytes, body + 14);
            if (format != kFormatPcm && format != kFormatExtensible) {
                return Refuse(name, "only uncompressed PCM is supported");
            }
            if (bits != 16) return Refuse(name, "only 16-bit samples are supported");
            if (channels != 1 && channels != 2) {
                return Refuse(name, "only mono and stereo are supported");
            }
            if (frequency == 0) return Refuse(name, "the sample rate is 0");
            haveFormat = true;
        } else if (TagIs(bytes, at, "data")) {
            if (!haveFormat) return Refuse(name, "the data chunk comes before the format chunk");
            // Two bytes make one sample, so an odd last byte is dropped.
            std::vector<int16_t> samples(size / 2);
            for (size_t i = 0; i < samples.size(); ++i) {
                samples[i] = static_cast<int16_t>(U16(bytes, body + 2 * i));
            }
            return std::make_shared<const AudioClip>(
                std::move(name), channels, static_cast<int>(frequency), std::move(samples));
        }
        // With a body at 20 and a size of 5, the next chunk starts at 26: 20 + 5 + 1 byte of
        // padding.
        at = body + size + (size & 1u);
    }
    return Refuse(name, haveFormat ? "there is no data chunk" : "there is no format chunk");
}

AudioClipRef AudioClip::Load(std::string_view resourcePath) {
    const std::optional<std::filesystem::path> file = Resources::Resolve(resourcePath, {".wav"});
    if (!file) {
        Log::Warning("audio: no sound resource \"" + std::string(resourcePath) +
                     "\" (.wav) in the resource roots");
        return nullptr;
    }
    // Keyed by the file rather than the resource path, so a change of resource roots never
    // hands back a clip from the old ones.
    const std::string key = file->string();
    auto& cache = Cache();
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    std::ifstream in(*file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        Log::Warning("audio: cannot read the sound file " + key);
        return nullptr;
    }
    AudioClipRef clip = FromWav(file->stem().string(), bytes);
    // Only decoded clips are stored, so a file that was refused is read again on the next Load.
    if (clip) cache.emplace(key, clip);
    return clip;
}

void AudioClip::ClearCache() {
    Cache().clear();
}

}  // namespace hb
