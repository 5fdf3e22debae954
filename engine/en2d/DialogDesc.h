// The description record a dialog object is made from: placement, images,
// fonts, colours, texts and limits. Names are pooled by the resource sets
// and never freed by the record; the child list and the extra images are
// the record's own (a copy gets its own copies of both).
#pragma once

#include <cstdint>

class DialogResSets;
class Filetxt;

// Images of sets 1..8 for kinds built of several parts.
struct DialogDescExtra
{
    static constexpr int state_count = 8;
    static constexpr int set_count = 8;

    struct Border
    {
        int16_t left = 0, top = 0, right = 0, bottom = 0;
    };

    // States: texture, textureOver, textureHold, textureDisable, frame,
    // frameOver, frameHold, frameDisable; sets 0..7 are sets 1..8.
    const char* ex_names[state_count][set_count] = {};
    Border ex_borders[set_count];
};

// The record's fields, plain data; DialogDesc adds ownership.
struct DialogDescFields
{
    static constexpr int state_count = 4;
    static constexpr int font_state_count = 3;
    static constexpr int set_count = 2;
    static constexpr int kind_count = 15;
    static constexpr uint32_t default_flags = 0x062002F6;
    static constexpr uint32_t default_align = 0x55;
    static constexpr uint32_t default_font_colour = 0xFF000000;

    struct Point
    {
        int32_t x = 0, y = 0;
    };
    struct Border
    {
        int16_t left = 0, top = 0, right = 0, bottom = 0;
    };

    int32_t kind = 0;
    const char* name = nullptr;
    // Pooled names, ended by a null entry; child_count of them.
    const char** children = nullptr;
    int32_t child_count = 0;
    DialogDescExtra* extra = nullptr;
    uint32_t flags = default_flags;
    uint32_t align = default_align;
    Point offset;
    Point size;
    Border border;
    uint32_t align2 = 0;
    Point offset2;
    Point size2;
    Border border2;
    Point spacing;
    uint32_t activeTextureSet = 0;
    const char* textures[state_count][set_count] = {};
    const char* frames[state_count][set_count] = {};
    uint32_t activeFontSet = 0;
    uint32_t fontColors[font_state_count][set_count] = {{default_font_colour, default_font_colour},
                                                        {default_font_colour, default_font_colour},
                                                        {default_font_colour, default_font_colour}};
    const char* fonts[font_state_count][set_count] = {};
    const char* text = nullptr;
    const char* textGroup = nullptr;
    const char* textLabel = nullptr;
    uint32_t lineLimit = 0xFFFFFFFF;
    uint32_t byteLimit = 0xFFFFFFFF;
    const char* helptextGroup = nullptr;
    const char* helpTextTitleLabel = nullptr;
    const char* helpTextDescLabel = nullptr;
    const char* helpDisabledTextTitleLabel = nullptr;
    const char* helpDisabledTextDescLabel = nullptr;
    const char* actorModel = nullptr;
    const char* actorAnim = nullptr;
    float actorPos[3] = {};
    float actorDir[3] = {};
    float actorScale = 0;
    const char* soundGroup = nullptr;
};

struct DialogDesc : DialogDescFields
{
    DialogDesc() = default;
    ~DialogDesc() { destroy(); }
    DialogDesc(const DialogDesc& other) { copy(other); }
    DialogDesc& operator=(const DialogDesc& other)
    {
        if (this != &other)
            copy(other);
        return *this;
    }

    // Every field zero, owning nothing (what it owned is freed first).
    void clear();
    // Frees the child list and the extra record, then clear.
    void destroy();
    // destroy, then the defaults above.
    void init_defaults();
    // destroy, then every field of from, with its own child list and extra.
    void copy(const DialogDesc& from);
    // destroy, init_defaults, then one entry of the text, its names pooled
    // in sets (the global store when none is given); false when the entry
    // is malformed (the record is then incomplete).
    bool read_from(Filetxt& reader);
    bool read_from(Filetxt& reader, DialogResSets& sets);

    // Appends a pooled name to the child list (made on first use).
    void add_child(const char* pooled_name);
    // The extra record, made on first use.
    DialogDescExtra& make_extra();

    // Store order: the pooled name pointers as addresses, the larger first.
    static int compare_names(const void* a, const void* b);
    // The kind a type name selects (case-insensitive); 0 for none.
    static int32_t kind_of(const char* type_name);
};
