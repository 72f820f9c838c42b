#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/icon/icon.h"

// Writes the game's icons into the directory given on the command line, at the sizes that
// follow it. The build runs this, so the repository carries no image.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argc > 0 ? argv[0] : "hb_icon_gen");
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 4096) {
            std::fprintf(stderr, "hb_icon_gen: bad size '%s'\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    const auto errors = hb::icon::WriteAll(argv[1], sizes);
    for (const std::string& error : errors)
        std::fprintf(stderr, "hb_icon_gen: %s\n", error.c_str());
    return errors.empty() ? 0 : 1;
}
