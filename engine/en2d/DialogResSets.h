// The one store of the dialog system's named resources: descriptions,
// bitmap entries, font entries, texts by section and key, and the sounds
// of mouse events, all read from "resource\interface\DLGDESC.SET" and the
// files it names. Every name of every kind is pooled in one string pool,
// so every lookup by name ignores case and compares pooled addresses.
#pragma once

#include "en2d/BitmapInfo.h"
#include "en2d/DialogSounds.h"
#include "en2d/Font2D.h"
#include "ilib/CollectionS.h"
#include "ilib/StringPool.h"
#include "ilib/TextCollection.h"

#include <cstdint>
#include <string>
#include <vector>

struct DialogDesc;
class DialogFontEntry;

// The texts kind: entries {section, key, text}.
class DialogTextSets
{
public:
    bool find(const char* section, const char* key, TextCollection::Entry*& entry) const;

    TextCollection collection;
};

class DialogResSets
{
public:
    static constexpr const char* set_path = "resource\\interface\\DLGDESC.SET";
    // Set files naming set files deeper than this are refused.
    static constexpr int max_set_depth = 16;

    DialogResSets() = default;
    ~DialogResSets() { free(); }
    DialogResSets(const DialogResSets&) = delete;
    DialogResSets& operator=(const DialogResSets&) = delete;

    // Frees, initialises every kind and reads the set file (path given or
    // the default one); true when it was read.
    bool load();
    bool load(const char* path);
    // Frees, then an empty store ready for names and descriptions.
    void init();
    void free();
    // One set file, in place; true. One already being read (directly or
    // through others), or one nested past the depth cap, is refused with an
    // error box and skipped.
    bool load_set_file(const char* path);
    // Every description of the file; false at the first one that cannot be
    // read or whose name is held already (those before it stay).
    bool load_desc_file(const char* path);
    bool load_desc_memory(const void* image, int32_t size);
    // False (nothing inserted) when the name is held already.
    bool add_desc(DialogDesc* desc);

    bool find_desc(const char* name, DialogDesc*& desc) const;
    // With table_only 0 a missing whole-texture entry is made first.
    bool find_bitmap(const char* name, uint8_t table_only, BitmapInfo2*& entry);
    bool find_font(const char* name, DialogFontEntry*& entry) const;
    bool find_sound(const char* group, uint32_t word, DialogSoundEntry*& entry) const;
    // The pooled copy of an inline description text; null for an empty one.
    const char* add_unnamed_text(const char* text, int32_t length);
    // The pooled copy, added when new; null for null or empty.
    const char* intern(const char* name);
    // The pooled copy, or null when never pooled.
    const char* find_name(const char* name) const;
    // A bitmap table of a user data pack, held in memory.
    bool load_pack_bitmaps(const void* image, int32_t size);

    uint32_t desc_count() const { return descs_.count(); }
    // Description n, 0-based in store order; null past the count.
    DialogDesc* desc_at(uint32_t n) const;
    bool is_loaded() const { return ready_; }

    DialogTextSets texts;
    BitmapInfoSet bitmaps;
    DialogFontSet fonts;
    DialogSoundSet sounds;

private:
    StringPool pool_;
    CollectionS descs_;
    // Normalised paths of the set files being read, outermost first.
    std::vector<std::string> open_sets_;
    bool ready_ = false;
};

extern DialogResSets dialog_res_sets;
