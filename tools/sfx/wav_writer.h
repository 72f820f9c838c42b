#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/sfx/buffer.h"

namespace hb::sfx {

// The bytes of a canonical 44-byte-header RIFF/WAVE file: 16-bit PCM, mono, kSampleRate.
// Samples are rounded and clamped to the 16-bit range, so an unnormalised clip saturates
// instead of wrapping around.
std::vector<std::uint8_t> EncodeWav(const Buffer& samples);

// Writes EncodeWav(samples) to `path`; false when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const Buffer& samples);

}  // namespace hb::sfx
