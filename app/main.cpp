// The desktop program: parses the command line and runs the game or one of its tools.
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void PrintUsage() {
    std::printf(
        "Usage: quenlow [options]\n"
        "\n"
        "Options:\n"
        "  --help       show this help and exit\n"
        "  --version    show the version and exit\n");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        }
        if (arg == "--version") {
            std::printf("quenlow %s\n", QUENLOW_VERSION);
            return 0;
        }
        std::fprintf(stderr, "quenlow: unknown option '%s' (try --help)\n", arg.c_str());
        return 2;
    }
    std::printf("quenlow %s\n", QUENLOW_VERSION);
    return 0;
}
