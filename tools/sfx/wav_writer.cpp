/*
 * Builds a complete WAV image in memory from a float clip, then writes it to disk in one call. The
 * encoder appends fields strictly in file order through the small Put helpers, so the sequence of
 * calls is itself the file layout. Sizes are computed before the samples are appended, because the
 * header comes first.
 */
#include "tools/sfx/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

namespace hb::sfx {
namespace {

constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
constexpr std::uint16_t kFormatPcm = 1;

// WAV is little-endian whatever the host is, so every field is written byte by byte.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Low half first, so 0x11223344 is stored as 44 33 22 11.
    PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

std::int16_t Quantise(float sample) {
    // Scaling by 32767 keeps both extremes symmetric: 1.5 gives 32767 and -1.5 gives -32767.
    const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lround(scaled));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Buffer& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);

    PutTag(out, "RIFF");
    // Counts the bytes after this field: the 44-byte header less the 8 already written.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");

    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, kChannels);
    PutU32(out, kSampleRate);
    PutU32(out, kSampleRate * kBlockAlign);
    PutU16(out, kBlockAlign);
    PutU16(out, kBitsPerSample);

    PutTag(out, "data");
    PutU32(out, dataBytes);
    // The unsigned cast keeps the two's-complement bits, so -1 is stored as FF FF.
    for (float sample : samples) PutU16(out, static_cast<std::uint16_t>(Quantise(sample)));
    return out;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& samples) {
    const std::vector<std::uint8_t> bytes = EncodeWav(samples);
    // Binary mode prevents newline translation from altering sample bytes.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace hb::sfx
