// packcheck <install folder> [--controls <list>] <manifest>...: checks the
// install tree against the stage manifests, and its dialog store against the
// control names the interface looks up (the build's ctlnames list), and lists
// every problem; exit 1 when there is one.
#include "PackCheck.h"
#include "PackDialogs.h"

#include "en3d/Plane.h"
#include "en3d/PlaneReader.h"
#include "en3d/Skin.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "tables/GameTables.h"
#include "tables/ObjectRes.h"
#include "world/WorldArchive.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Every table of the levels read from its cache as the game reads it; the
// caches that do not read are named.
bool load_levels(const std::vector<int>& levels, std::string& why)
{
    ObjectRes::create_registry();
    register_unit_animations(1);
    register_game_tables();
    for (int level : levels) {
        // An open may register sub-tables: the count is read again.
        for (int32_t n = 1; n <= ObjectRes::level_count(level); ++n)
            ObjectRes::level_get(n, level)->open();
        for (int32_t n = 1; n <= ObjectRes::level_count(level); ++n) {
            ObjectRes* t = ObjectRes::level_get(n, level);
            t->before_load();
            if (!t->load_bin())
                why += std::string(why.empty() ? "" : ", ") + t->cache_path();
        }
    }
    ObjectRes::destroy_registry();
    return why.empty();
}

// The sector names of a world description, read by the world's own reader.
std::vector<std::string> list_sectors(const std::string& wor)
{
    std::vector<std::string> names;
    Filetxt text;
    if (!text.open_memory(wor.data(), static_cast<int32_t>(wor.size())))
        return names;
    WorHeader header;
    WorReader::read_header(text, header);
    NodeRecord node;
    while (WorReader::next_node(text, node))
        names.emplace_back(node.name);
    return names;
}

// The model read as the game reads it, its texture entries only looked up.
bool model_textures(const std::string& name, const std::string& bytes,
                    std::vector<std::string>& missing)
{
    Filemem file;
    if (!file.attach_memory(bytes.data(), static_cast<int32_t>(bytes.size()), 0, 0))
        return false;
    std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool skinned = ext == ".AM1";
    Plane plane;
    Skin skin;
    unresolved_texture_names = &missing;
    const int read = skinned ? plane.read_skinned(file, &skin, 0, 0) : plane.read(file, 0);
    unresolved_texture_names = nullptr;
    return read == 1;
}

} // namespace

int main(int argc, char** argv)
{
    auto read = [](const char* path, std::string& out) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "packcheck: cannot read %s\n", path);
            return false;
        }
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    };
    std::vector<std::pair<std::string, std::string>> manifests; // name, text
    std::string controls_name, controls;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--controls" && i + 1 < argc) {
            controls_name = std::filesystem::path(argv[++i]).filename().string();
            if (!read(argv[i], controls))
                return 2;
            continue;
        }
        std::string text;
        if (!read(argv[i], text))
            return 2;
        manifests.emplace_back(std::filesystem::path(arg).filename().string(), text);
    }
    if (argc < 3 || (manifests.empty() && controls_name.empty())) {
        std::fprintf(stderr,
                     "usage: packcheck <install folder> [--controls <list>] <manifest>...\n");
        return 2;
    }
    // Damaged archives are reported on standard error, never in a box.
    setenv("TAVRIN_HEADLESS", "1", 1);
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "packcheck: no install folder %s\n", argv[1]);
        return 2;
    }
    // The texture directory over the install folder, as the game's start
    // registers its folders.
    tex_dir.init();
    texture_mgr.init();
    PackCheck check;
    PackDialogs dialogs;
    check.dialogs = &dialogs;
    check.load_levels = load_levels;
    check.list_sectors = list_sectors;
    check.model_textures = model_textures;
    for (const auto& [name, text] : manifests)
        check.check_manifest(text, name);
    if (!controls_name.empty())
        check.check_controls(control_names::from_text(controls), controls_name);
    for (const std::string& p : check.problems)
        std::fprintf(stderr, "packcheck: %s\n", p.c_str());
    std::printf("packcheck: %zu problem(s)\n", check.problems.size());
    return check.problems.empty() ? 0 : 1;
}
