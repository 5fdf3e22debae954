// packcheck <install folder> <manifest>...: checks the install tree against
// the stage manifests and lists every problem; exit 1 when there is one.
#include "PackCheck.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: packcheck <install folder> <manifest>...\n");
        return 2;
    }
    // Damaged archives are reported on standard error, never in a box.
    setenv("TAVRIN_HEADLESS", "1", 1);
    std::vector<std::string> manifests;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "packcheck: cannot read %s\n", argv[i]);
            return 2;
        }
        manifests.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "packcheck: no install folder %s\n", argv[1]);
        return 2;
    }
    PackCheck check;
    for (size_t i = 0; i < manifests.size(); ++i)
        check.check_manifest(manifests[i], std::filesystem::path(argv[i + 2]).filename());
    for (const std::string& p : check.problems)
        std::fprintf(stderr, "packcheck: %s\n", p.c_str());
    std::printf("packcheck: %zu problem(s)\n", check.problems.size());
    return check.problems.empty() ? 0 : 1;
}
