// ctlnames <source folder> <list> <source>...: the dialog and control names
// the sources look up, written to the list for the pack check.
#include "ControlNames.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: ctlnames <source folder> <list> <source>...\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    std::vector<control_names::Source> sources;
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "ctlnames: cannot read %s\n", argv[i]);
            return 2;
        }
        const std::filesystem::path path(argv[i]);
        // With the root "src", "src/ui/a.cpp" is recorded as "ui/a.cpp", with forward slashes on
        // every platform. The comparison is purely textual: an absolute root with a relative
        // source gives an empty name.
        sources.push_back(
            {path.lexically_relative(root).generic_string(),
             std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    const control_names::Found found = control_names::scan(sources);
    // Opening truncates the old list, so this waits until every source has been read.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << control_names::to_text(found);
    if (!out) {
        std::fprintf(stderr, "ctlnames: cannot write %s\n", argv[2]);
        return 2;
    }
    // Unresolved lookups don't fail this step; they travel in the list, and check_controls turns
    // them into problems.
    std::printf("ctlnames: %zu names, %zu unresolved\n", found.names.size(),
                found.unresolved.size());
    return 0;
}
