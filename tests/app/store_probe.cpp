/*
 * Reads evidence about a store's write-ahead log without opening the store. One half walks the
 * log's raw bytes, checking each frame against a checksum chained from the header through the
 * frames before it, and splits the frames into those up to the last commit and those after it. The
 * other half asks /proc which system call each thread of a process is in and which file that call
 * works on. The two share no state, and both report plain values instead of errors when a file
 * cannot be opened.
 */
#include "store_probe.h"

#include <sys/syscall.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace hb::test {
namespace {

uint32_t Big32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint32_t Little32(const unsigned char* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// The log's running checksum: pairs of 32-bit words, read in the byte order the header's
// magic number names, folded into two sums.
void Fold(const unsigned char* data, std::size_t size, bool bigEndian, std::array<uint32_t, 2>& s) {
    // Each word mixes in the other sum, so the order of these two additions matters; overflow
    // wraps, as the checksum expects. Fewer than 8 bytes left over are ignored.
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        uint32_t a = bigEndian ? Big32(data + i) : Little32(data + i);
        uint32_t b = bigEndian ? Big32(data + i + 4) : Little32(data + i + 4);
        s[0] += a + s[1];
        s[1] += b + s[0];
    }
}

constexpr std::size_t kHeader = 32;
constexpr std::size_t kFrameHeader = 24;

}  // namespace

WalState ReadWal(const std::filesystem::path& walFile) {
    WalState state;
    std::ifstream in(walFile, std::ios::binary);
    if (!in) return state;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    state.present = true;
    if (bytes.size() < kHeader) return state;
    const uint32_t magic = Big32(bytes.data());
    // The lowest bit only picks the byte order for the checksum words; the header and frame fields
    // themselves are big-endian either way.
    if ((magic & ~1u) != 0x377f0682u) return state;
    const bool bigEndian = (magic & 1u) != 0;
    // 65536 is stored as 1.
    const std::size_t pageSize = Big32(bytes.data() + 8) == 1 ? 65536 : Big32(bytes.data() + 8);
    const uint32_t salt[2] = {Big32(bytes.data() + 16), Big32(bytes.data() + 20)};
    std::array<uint32_t, 2> sum = {0, 0};
    // The header's sum also seeds the first frame's, so a frame verifies only if everything before
    // it did.
    Fold(bytes.data(), 24, bigEndian, sum);
    if (sum[0] != Big32(bytes.data() + 24) || sum[1] != Big32(bytes.data() + 28)) return state;

    int frames = 0;
    std::size_t at = kHeader;
    for (; at + kFrameHeader <= bytes.size(); at += kFrameHeader + pageSize) {
        const unsigned char* frame = bytes.data() + at;
        // Frames of an earlier generation of the log carry other salts: the log ends here.
        if (Big32(frame + 8) != salt[0] || Big32(frame + 12) != salt[1]) break;
        if (at + kFrameHeader + pageSize > bytes.size()) {
            ++state.uncommittedFrames;  // torn: its page was cut off
            break;
        }
        std::array<uint32_t, 2> next = sum;
        // Only the first 8 bytes of the frame header are summed; the salts and the stored sum
        // after them are left out.
        Fold(frame, 8, bigEndian, next);
        Fold(frame + kFrameHeader, pageSize, bigEndian, next);
        if (next[0] != Big32(frame + 16) || next[1] != Big32(frame + 20)) {
            ++state.uncommittedFrames;  // this generation's salts but a bad sum: half written
            break;
        }
        sum = next;
        ++frames;
        if (Big32(frame + 4) != 0) {  // a commit frame records the database size
            // With a commit on frame 2 and a good frame 3 after it, the result is 2 committed and
            // 1 uncommitted.
            state.committedFrames = frames;
            state.uncommittedFrames = 0;
        } else {
            ++state.uncommittedFrames;
        }
    }
    return state;
}

bool InStoreWrite(pid_t pid, const std::filesystem::path& dir, const std::string& prefix) {
    namespace fs = std::filesystem;
    const fs::path proc = fs::path("/proc") / std::to_string(pid);
    std::error_code ec;
    for (const fs::directory_entry& task : fs::directory_iterator(proc / "task", ec)) {
        std::ifstream in(task.path() / "syscall");
        long number = -1;
        std::string fdText;
        if (!(in >> number >> fdText)) continue;  // "running", or unreadable
        switch (number) {
            case SYS_write:
            case SYS_pwrite64:
            case SYS_writev:
            case SYS_fsync:
            case SYS_fdatasync:
            case SYS_ftruncate:
                break;
            default:
                continue;
        }
        // The kernel prints arguments in hex, so 0x1c is descriptor 28, while the names under fd
        // are decimal.
        const long fd = std::stol(fdText, nullptr, 16);
        const fs::path target = fs::read_symlink(proc / "fd" / std::to_string(fd), ec);
        if (ec) continue;
        // The link holds an absolute path and the comparison is textual, so dir must be absolute
        // and free of symlinks to match.
        if (target.parent_path() == dir && target.filename().string().rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace hb::test
