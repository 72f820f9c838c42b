#include <cstdio>
#include <string>

#include "tools/sfx/catalog.h"

// Writes the game's sound effects into the directory given on the command line. The build
// runs this, so the repository carries the recipes and never the audio itself.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "hb_sfx_synth");
        return 2;
    }
    const auto errors = hb::sfx::WriteAllSfx(argv[1]);
    for (const std::string& error : errors)
        std::fprintf(stderr, "hb_sfx_synth: %s\n", error.c_str());
    return errors.empty() ? 0 : 1;
}
