/*
 * Runs the animation loader over many files so that each load leaves its converted cache behind.
 * The command line fills the shared anim_settings first, because the loads read reduction and
 * cache writing from there; then either a folder walk or an archive walk starts. Both walks end in
 * convert_one, which loads one full definition and drops it again. The use of caches is not
 * switched off, so a cache that still counts as valid is only read back and not written anew.
 */
#include "en3d/AnimConverter.h"

#include "en3d/AnimDef.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "ilib/Reslx.h"
#include "win32/Dir.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The folder part of a path, with its separator ("" when there is none).
std::string folder_of(const std::string& path)
{
    // The colon counts as a separator too, so "C:walk.AM2" gives the folder "C:".
    const size_t at = path.find_last_of("\\/:");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string base_name(const std::string& file)
{
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// With a source reader the bytes come from memory, otherwise the loader opens the files by folder
// and name. The cache is written inside the load, so the definition can go right after it.
void convert_one(const char* folder, const char* name, Filemem* source, Filemem* bones)
{
    AnimDef d;
    if (source) {
        d.load_from_readers(source, source->size(), bones, bones ? bones->size() : 0, folder, name,
                            false);
    } else {
        d.load(folder, name, false);
    }
    d.unload(false);
}

} // namespace

int AnimConverter::main(int argc, char** argv)
{
    bool archives = false, subfolders = false;
    std::vector<const char*> positional;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] != '-') {
            positional.push_back(a);
            continue;
        }
        switch (a[1]) {
        case 'L':
            archives = true;
            break;
        case 'd':
            // The number has to follow its letter directly: "-d0.05" sets 0.05, while a bare "-d"
            // sets 0 and a separate "0.05" lands among the positional arguments.
            anim_settings.translation_tolerance = float(std::atof(a + 2));
            break;
        case 'q':
            anim_settings.rotation_tolerance = float(std::atof(a + 2));
            break;
        case 's':
            subfolders = true;
            break;
        case 't':
            anim_settings.reduction_window = float(std::atof(a + 2));
            break;
        default:
            break;
        }
    }
    // The converter exists to write reduced caches: the loads it runs do.
    anim_settings.write_cache = true;
    anim_settings.reduce_keys = true;
    if (!archives) {
        convert_folder(positional.empty() ? "*.AM2" : positional[0], subfolders);
        return 0;
    }
    if (positional.size() < 2) {
        error_handler.fatal("please specify am2 and am3 resource files");
    }
    convert_archives(positional[0], positional[1], nullptr);
    return 0;
}

int AnimConverter::convert_folder(const char* pattern, bool subfolders)
{
    const std::string folder = folder_of(pattern);
    // The mask is kept apart from the folder so that it can be joined to each subfolder in turn.
    const std::string mask = std::string(pattern).substr(folder.size());
    plat::FindData data;
    if (plat::FindHandle h = plat::find_first_file(pattern, &data)) {
        do {
            if (!(data.attributes & plat::file_attribute_directory)) {
                convert_one(folder.c_str(), base_name(data.name).c_str(), nullptr, nullptr);
            }
        } while (plat::find_next_file(h, &data));
        plat::find_close(h);
    }
    // Subfolders are searched with "*", since their names need not match the file mask. Their
    // patterns are collected first and followed after the search is closed, so no search stays
    // open across the recursion. For "anims\*.AM2" a subfolder "run" adds "anims\run\*.AM2".
    if (subfolders) {
        std::vector<std::string> below;
        if (plat::FindHandle h = plat::find_first_file((folder + "*").c_str(), &data)) {
            do {
                // Without leaving out "." and ".." the recursion would enter the same folders
                // again and again.
                if ((data.attributes & plat::file_attribute_directory) &&
                    std::strcmp(data.name, ".") != 0 && std::strcmp(data.name, "..") != 0) {
                    below.push_back(folder + data.name + "\\" + mask);
                }
            } while (plat::find_next_file(h, &data));
            plat::find_close(h);
        }
        for (const std::string& p : below) {
            convert_folder(p.c_str(), true);
        }
    }
    return 1;
}

int AnimConverter::convert_archives(const char* source_archive, const char* bone_archive,
                                    const char* folder)
{
    Reslx sources, bones;
    const bool have_sources = sources.open(source_archive, 0, 0) == 1;
    // The bone archive may be absent: the sources are then converted without bones and their keys
    // stay absolute.
    const bool have_bones = plat::file_exists(bone_archive) && bones.open(bone_archive, 0, 0) == 1;
    if (!have_sources) {
        return 1;
    }
    const std::string into = folder ? std::string(folder) : folder_of(source_archive);
    for (int32_t i = 1; i <= sources.count; ++i) {
        const ReslxEntry* e = sources.get_entry(i);
        const uint8_t* data = sources.read_entry(i);
        if (!e || !data) {
            continue;
        }
        // The extra zero byte ends the name even when it fills the whole field of the entry.
        char name[sizeof e->name + 1] = {};
        std::memcpy(name, e->name, sizeof e->name);
        std::vector<uint8_t> source_bytes(data, data + sources.size_of(i));
        Filemem source;
        source.attach_memory(source_bytes.data(), int32_t(source_bytes.size()), 0, 0);
        // The loader compares a cache's file time with this path; left empty, a cache on the disk
        // would be accepted without that comparison.
        std::snprintf(source.path, sizeof source.path, "%s", source_archive);
        std::vector<uint8_t> bone_bytes;
        Filemem bone_file;
        const int32_t b = have_bones ? bones.find(name) : 0;
        const uint8_t* bone_data = b ? bones.read_entry(b) : nullptr;
        if (bone_data) {
            bone_bytes.assign(bone_data, bone_data + bones.size_of(b));
            bone_file.attach_memory(bone_bytes.data(), int32_t(bone_bytes.size()), 0, 0);
            std::snprintf(bone_file.path, sizeof bone_file.path, "%s", bone_archive);
        }
        convert_one(into.c_str(), name, &source, bone_data ? &bone_file : nullptr);
    }
    return 1;
}
