#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/simulated_audio_backend.h"
#include "engine/engine_fixture.h"
#include "engine/resources.h"

namespace hb::test {

// A little-endian RIFF/WAVE image. `extraChunk` (tag and body) goes between the format and data
// chunks, to show that unknown chunks and their padding are skipped.
inline std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels = 1,
                                      int frequency = 8000, int bits = 16, int format = 1,
                                      std::string_view extraTag = {},
                                      std::string_view extraBody = {}) {
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag = [&](std::string_view t) { out.insert(out.end(), t.begin(), t.end()); };
    const auto blockAlign = static_cast<uint32_t>(channels * bits / 8);
    tag("RIFF");
    u32(0);  // patched below
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(static_cast<uint32_t>(format));
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(frequency));
    u32(static_cast<uint32_t>(frequency) * blockAlign);
    u16(blockAlign);
    u16(static_cast<uint32_t>(bits));
    if (!extraTag.empty()) {
        tag(extraTag);
        u32(static_cast<uint32_t>(extraBody.size()));
        tag(extraBody);
        if (extraBody.size() % 2) out.push_back(0);
    }
    tag("data");
    u32(static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    const auto riffSize = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>((riffSize >> (8 * i)) & 0xFF);
    return out;
}

// A fresh directory of sound files, made the only resource root while it lives. The clip cache
// is cleared on both ends so no test sees another's clips.
class SoundFolder {
public:
    SoundFolder() : previousRoots_(Resources::Roots()) {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("hb_sounds_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Resources::SetRoots({dir_});
        AudioClip::ClearCache();
    }
    ~SoundFolder() {
        AudioClip::ClearCache();
        Resources::SetRoots(previousRoots_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // A mono clip of `seconds` named `name`.wav. A low sample rate keeps the files tiny; only
    // their length matters to the tests.
    void WriteClip(const std::string& name, double seconds) const {
        constexpr int kRate = 1000;
        const auto count = static_cast<size_t>(std::lround(seconds * kRate));
        WriteBytes(name + ".wav", EncodeWav(std::vector<int16_t>(count, 100), 1, kRate));
    }

private:
    std::vector<std::filesystem::path> previousRoots_;
    std::filesystem::path dir_;
};

// A scene stepped at 1/60 s with a simulated backend of its own installed.
class AudioTest : public EngineTest {
protected:
    AudioTest() { Audio::Install(&backend); }
    ~AudioTest() override {
        // The sources give their voices back to the backend as the scene goes, so the scene
        // must go while the backend is still installed.
        scene.reset();
        Audio::Install(nullptr);
    }

    SimulatedAudioBackend backend;
};

}  // namespace hb::test
