// Texture look-ups by name once the folders are indexed: 1,000,000 per
// iteration over 5,000 names, half loose files in five folders and half
// members of five archives. The directory answers from its name tables; the
// manager's own look-up of textures it already holds is measured beside it.
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int folder_count = 5;
constexpr int per_folder = 500;
constexpr int archive_count = 5;
constexpr int per_archive = 500;
constexpr int lookups = 1000000;

// Lays out an archive in memory: an int32 count, then n + 1 records of 38 bytes (34 for the name,
// 4 for the offset), then 4 bytes of data a member. With two members the data starts at 4 + 38 * 3
// = 118, the offsets are 118, 122 and 126, and the result is 126 bytes long. Names must fit in 34
// bytes, or they run into the offset.
std::string archive_bytes(const std::vector<std::string>& members)
{
    const int32_t n = static_cast<int32_t>(members.size());
    std::string out(4 + 38 * static_cast<size_t>(n + 1), 0);
    std::memcpy(out.data(), &n, 4);
    int32_t offset = static_cast<int32_t>(out.size());
    // Runs once past the members: the last record has no name and holds the offset just after the
    // last member's data.
    for (int32_t i = 0; i <= n; ++i) {
        // Taken afresh in each pass, because the append below may move the string's storage and
        // leave an older pointer dangling.
        char* e = out.data() + 4 + 38 * i;
        if (i < n)
            std::memcpy(e, members[static_cast<size_t>(i)].data(),
                        members[static_cast<size_t>(i)].size());
        std::memcpy(e + 34, &offset, 4);
        if (i < n) {
            out.append(4, static_cast<char>(i));
            offset += 4;
        }
    }
    return out;
}

// A texture tree of 5,000 names below a fresh folder; the names in order.
class Tree
{
public:
    std::filesystem::path root;
    // Kept so that the destructor can leave the tree before deleting it.
    std::filesystem::path old_cwd;
    // Bare names without an extension, loose files first and then archive members. The look-up
    // order points into these strings, so they must not change while it is in use.
    std::vector<std::string> names;

    Tree()
    {
        root = std::filesystem::temp_directory_path() / "tavrin-texture-lookup-bench";
        std::filesystem::remove_all(root);
        old_cwd = std::filesystem::current_path();
        for (int f = 0; f < folder_count; ++f) {
            const auto dir = root / "TEXTURE" / ("SET" + std::to_string(f));
            std::filesystem::create_directories(dir);
            for (int i = 0; i < per_folder; ++i) {
                char name[40];
                std::snprintf(name, sizeof name, "wall_%d_%04d", f, i);
                names.push_back(name);
                // The temporary stream creates an empty file and closes it at once. Odd numbers
                // become .tga and even ones .dds, so wall_1_0003 is a .tga.
                std::ofstream(dir / (std::string(name) + (i % 2 ? ".tga" : ".dds")));
            }
        }
        for (int a = 0; a < archive_count; ++a) {
            std::vector<std::string> members;
            for (int i = 0; i < per_archive; ++i) {
                char name[40];
                std::snprintf(name, sizeof name, "ITEM_%d_%04d", a, i);
                names.push_back(name);
                members.push_back(std::string(name) + ".DDS");
            }
            std::ofstream(root / "TEXTURE" / ("PACK" + std::to_string(a) + ".RES"),
                          std::ios::binary)
                << archive_bytes(members);
        }
        std::filesystem::current_path(root);
    }
    ~Tree()
    {
        // The working directory is inside the tree, and some systems refuse to delete a directory
        // in use, so it is left first.
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(root);
    }
};

// Draws a million names with repeats, about 200 draws for each of 5,000. The fixed seed gives the
// same order in every run. The pointers borrow from names, which must not be empty and must
// outlive the result.
std::vector<const char*> shuffled(const std::vector<std::string>& names)
{
    std::mt19937 rng(2009);
    std::vector<const char*> order(lookups);
    for (const char*& p : order)
        p = names[rng() % names.size()].c_str();
    return order;
}

void BM_TexDirFind(benchmark::State& state)
{
    Tree tree;
    TexDir dir;
    dir.init();
    for (const char* ext : {".DDS", ".TGA", ".BMP", ".JPG"})
        dir.add_extension(ext);
    dir.add_folder("TEXTURE\\", true, nullptr, false);
    dir.rescan(true);
    const std::vector<const char*> order = shuffled(tree.names);
    // Every name must resolve, or the figure means nothing.
    for (const std::string& n : tree.names) {
        if (!dir.find(n.c_str(), nullptr, nullptr, false)) {
            state.SkipWithError("a name did not resolve");
            return;
        }
    }

    for (auto _ : state) {
        int64_t found = 0;
        for (const char* name : order) {
            // Reset for each look-up, so that a member number left by an archive hit is not added
            // again for a loose file.
            int32_t member = 0;
            Reslx* archive = nullptr;
            found += dir.find(name, &member, &archive, false) != nullptr;
            found += member;
        }
        benchmark::DoNotOptimize(found);
    }
    // Counts look-ups and not passes, so the reported rate is look-ups a second.
    state.SetItemsProcessed(state.iterations() * lookups);
    dir.free();
}
BENCHMARK(BM_TexDirFind)->Unit(benchmark::kMillisecond);

// The manager's look-up of 5,000 textures it holds (no device needed for
// textures without an object).
void BM_TextureMgrFind(benchmark::State& state)
{
    // Only the names are used directly here; the tree stays in scope because the shuffled order
    // points into them.
    Tree tree;
    TextureMgr mgr;
    mgr.keep = 0;
    for (const std::string& n : tree.names)
        mgr.create_basic()->set_name(n.c_str());
    const std::vector<const char*> order = shuffled(tree.names);

    for (auto _ : state) {
        int64_t found = 0;
        for (const char* name : order)
            found += mgr.find(name) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * lookups);
    mgr.free();
}
BENCHMARK(BM_TextureMgrFind)->Unit(benchmark::kMillisecond);

} // namespace
