// The animation converter: runs the animation loader over many source
// files so that each is converted to parent-relative keys, reduced, and
// written as its cache ahead of time; from the ".AM2" files of a folder (and
// its subfolders) or from a pair of archives of sources and bone files. Its
// command line is read by the animconv program.
#pragma once

class AnimConverter
{
public:
    // Options: -L archive mode (source archive, bone archive), -d<n>
    // translation tolerance, -q<n> rotation tolerance, -s subfolders,
    // -t<n> window in ms. Exit code 0; -L without both archives is fatal.
    static int main(int argc, char** argv);
    // Every match of the pattern (folder and file mask); 1.
    static int convert_folder(const char* pattern, bool subfolders);
    // Every entry of the source archive with the bone archive's entry of
    // the same name; the caches go to folder (null: the source archive's).
    static int convert_archives(const char* source_archive, const char* bone_archive,
                                const char* folder);
};
