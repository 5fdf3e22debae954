// The texture manager: owns every Texture. It creates textures of each kind,
// loads named images once and shares them by reference count, finds the
// file behind a name through the texture directory (TexDir.h), reads it at
// once or through the background loader (AsyncFile.h), and keeps textures
// nobody uses any more in a cache for a few purges before deleting them.
//
// References: a creator or a fresh load hands out one; a background load
// holds one more until its completion has run; a load that finds the name
// adds one. Every holder gives its reference back with release. Everything
// runs on the main thread; completions run only inside process_loads.
#pragma once

#include "en3d/Texture.h"

#include <cstdint>
#include <vector>

class Reslx;

class TextureMgr
{
public:
    // Kinds that load takes.
    enum : int32_t
    {
        load_plain = 1,
        load_cube = 2,
        load_bump = 3,
    };

    std::vector<Texture*> named;   // sorted by name, any case; equal names may occur
    std::vector<Texture*> unnamed; // sorted by address
    std::vector<Texture*> cache;   // held only by the cache's reference, by address
    std::vector<Texture*> loading; // with a pending background read, by address
    // Levels given to images that are read: 0 as stored in a DDS file,
    // otherwise a full chain; n exactly n levels.
    int32_t mip_levels = 0;
    // While set, a texture losing its last outside reference is cached.
    int32_t keep = 0;
    // Age given to a texture each time it is referenced.
    int32_t initial_age = 0;

    TextureMgr() = default;
    ~TextureMgr() { free(); }
    TextureMgr(const TextureMgr&) = delete;
    TextureMgr& operator=(const TextureMgr&) = delete;

    // Registers the image extensions and the interface and texture folders
    // with the texture directory and indexes them.
    void init();
    // Drops every texture the manager's own references keep; textures that
    // holders still reference survive with those references.
    void free();

    TextureBasic* create_basic();
    TextureCube* create_cube();
    TextureBump* create_bump();
    TextureTarget* create_target();
    TextureDepth* create_depth();

    // The texture of that name (shared), else one read from the file or
    // archive member the directory gives; null for a null name, a name the
    // directory cannot resolve, another kind, or an image read at once that
    // cannot be decoded (after one error box naming the file). search lets the directory
    // look in folders that are not indexed.
    Texture* load(const char* name, int32_t kind, int asynchronous, int search);
    // No reference added.
    Texture* find(const char* name) const;
    int32_t add_ref(Texture* texture);
    void release(Texture* texture);
    // Texture::set_name calls it before the name changes.
    void rename(Texture* texture, const char* new_name);

    int32_t get_mip_levels() const { return mip_levels; }
    void set_mip_levels(int32_t count) { mip_levels = count; }

    // Deletes cached textures older than n purges (n 0: all of them).
    void purge(int32_t n);
    // Runs the completions of finished background reads: at most five per
    // pass (hurried textures first), or all with all set.
    void process_loads(bool all);
    // Until no texture is loading.
    void wait_loads();

    int32_t total_memory() const;
    // Whether an image file's format carries alpha (TGA always, DDS by its
    // pixel format, anything else not).
    static bool file_has_alpha(const char* path);
    // folder\name with .DDS, .TGA, .BMP, then each subfolder in turn; the
    // first existing file's path in out (261 characters).
    static bool find_in_tree(const char* name, const char* folder, char* out);

    // Completions of the three kinds (the loader's callback signature).
    static void on_plain_loaded(void* texture, uint8_t* data, int32_t size);
    static void on_cube_loaded(void* texture, uint8_t* data, int32_t size);
    static void on_bump_loaded(void* texture, uint8_t* data, int32_t size);

    // Where the named list holds exactly this object, or -1.
    int64_t find_exact(const Texture* texture) const;

private:
    template <class T> T* adopt_new();
    void insert_loading(Texture* texture);
    // Synchronous reads: false, after an error box naming the file, when the
    // image is refused.
    bool read_file(Texture* texture, int32_t kind, const char* path);
    bool read_member(Texture* texture, int32_t kind, Reslx* archive, int32_t member,
                     const char* archive_name);
    void start_async(Texture* texture, int32_t kind, const char* path, Reslx* archive,
                     int32_t member);
};

extern TextureMgr texture_mgr;
