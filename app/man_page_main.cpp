#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/options.h"

// Writes the manual page to the file given on the command line. The build runs this, so the
// page and --help cannot tell different stories.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argc > 0 ? argv[0] : "hb_man_page");
        return 2;
    }
    const std::filesystem::path file(argv[1]);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << hb::ManPageText();
    if (!out.flush()) {
        std::fprintf(stderr, "hb_man_page: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
