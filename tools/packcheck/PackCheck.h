// Checks an install tree against a stage manifest with the game's own
// readers and collects every problem rather than stopping at the first.
// Runs in the install folder: manifest paths are the game's Windows paths.
//
// Manifest lines ('#' starts a comment):
//   file PATH                       exists (the rest of the line: it may hold spaces)
//   text PATH [LIMIT]               CR LF lines of at most LIMIT characters, code page 1252
//   older PATH [MEMBER[:text]]...   an older archive holding these members
//   indexed PATH [MEMBER[:text]]... an indexed archive holding these members
//   set PATH [TABLE]...             an older archive whose members are tables
//   settings PATH SECTION KEY...    a settings archive whose section holds every key
//   levels LEVEL...                 the table levels load from their caches
//   world NAME                      MAP\NAME\NAME_NAME.res holds NAME.WOR, .PFD and .DAY
//                                   (the texts CR LF), and every sector its .wor names
//                                   has its archive MAP\NAME\NAME_SECTOR.res with SECTOR.STG;
//                                   the lines those readers take trimmed end with ";"
//   models PATH                     every model (.SMO, .AM1) of the indexed archive or the
//                                   folder reads, and every texture it names is in the pack
//   dialog NAME [_SUFFIX] CONTROL...  the dialog store holds the description and its
//                                   controls (at any depth below it); with a suffix its
//                                   copy holds the suffixed controls too; every picture,
//                                   frame and font entry below them resolves (a bitmap row
//                                   or an "INTERFACE\" texture; the font files)
//   textkey SECTION KEY             the dialog texts hold the text
//   bitmap NAME                     the bitmap table holds the row and its texture exists
//   dialogs                         every description of the store: its pictures, frames,
//                                   font entries and children resolve, as for a dialog line
//   buttons                         every button of the store (a control that takes the
//                                   mouse and has a picture for the pointer over it or for
//                                   it held) shows what it does: a caption (its own text, a
//                                   text below it, or a text of its parent laid over it) or
//                                   an icon (a picture drawn in more than one colour);
//                                   checked once the whole manifest is read
//   filled NAME...                  buttons whose words the code writes: texts of the
//                                   store that the buttons line takes for captioned
//
// The control names the interface looks up come from the build's list
// (ctlnames) through check_controls.
#pragma once

#include "ControlNames.h"
#include "ilib/Reslx.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class PackCheck
{
public:
    // Loads the table levels from the caches; false with the reason in
    // `why`. Supplied by the program that links the game's tables.
    using LevelLoader = std::function<bool(const std::vector<int>& levels, std::string& why)>;

    LevelLoader load_levels;
    // The sector names of a world description (<world>.wor's bytes), read
    // as the game reads them. Supplied by the program that links the map.
    using SectorLister = std::function<std::vector<std::string>(const std::string& wor)>;
    SectorLister list_sectors;
    // Reads a model (name with its extension, bytes) as the game does;
    // false when it does not read, else the texture names of its entries
    // that the texture directory lacks go to `missing`. Supplied by the
    // program that links the model readers.
    using ModelTextures = std::function<bool(const std::string& name, const std::string& bytes,
                                             std::vector<std::string>& missing)>;
    ModelTextures model_textures;
    std::vector<std::string> problems;

    // The dialog store of the install tree as the game's readers read it;
    // supplied by the program that links the dialog system.
    class DialogStore
    {
    public:
        virtual ~DialogStore() = default;
        // Reads the store; false with the reason.
        virtual bool load(std::string& why) = 0;
        virtual bool has_desc(const std::string& name) = 0;
        // Of a description: its children, its picture and frame names, its
        // font entry names.
        virtual std::vector<std::string> children(const std::string& name) = 0;
        virtual std::vector<std::string> pictures(const std::string& name) = 0;
        virtual std::vector<std::string> frames(const std::string& name) = 0;
        virtual std::vector<std::string> fonts(const std::string& name) = 0;
        // A bitmap row and the texture it names.
        virtual bool bitmap(const std::string& name, std::string& texture) = 0;
        // A font entry and the fonts it names.
        virtual bool font_entry(const std::string& name, std::vector<std::string>& fonts) = 0;
        virtual bool text(const std::string& section, const std::string& key) = 0;

        // What the button checks read of a description.
        struct Control
        {
            int32_t kind = 0; // 1 object, 2 group, 3 text, 7 slider, ...
            bool mouse = false;
            uint32_t align = 0; // attach and align
            int32_t x = 0, y = 0, w = 0, h = 0;
            std::string pictures[4];  // normal, pointer over, held, disabled
            std::string text;         // a literal text
            std::string section, key; // a text of the text table
        };
        // Every description's name.
        virtual std::vector<std::string> names() = 0;
        virtual bool control(const std::string& name, Control& out) = 0;
        // A bitmap row's texture and rectangle (left, top, right, bottom;
        // right and bottom exclusive); false for no row.
        virtual bool bitmap_rect(const std::string& name, std::string& texture,
                                 int32_t rect[4]) = 0;
    };
    DialogStore* dialogs = nullptr;

    // Every line of the manifest; `name` places the problems.
    void check_manifest(const std::string& text, const std::string& name);
    // The names the interface looks up against the dialog store: every
    // description it makes exists, every control it finds below a dialog is
    // some description's child, and every lookup whose name the reading
    // could not follow is a problem; `name` places the problems.
    void check_controls(const control_names::Found& found, const std::string& name);

private:
    void check_line(const std::vector<std::string>& words);
    void check_text(const std::string& path, const std::string& bytes, size_t limit);
    void check_archive(const std::vector<std::string>& words, bool indexed);
    void check_set(const std::vector<std::string>& words);
    void check_settings(const std::vector<std::string>& words);
    void check_world(const std::string& name);
    void check_models(const std::string& path);
    void check_dialog(const std::vector<std::string>& words);
    // Every picture, frame and font entry of the description and below it.
    void check_dialog_resources(const std::string& name, std::vector<std::string>& found,
                                int depth);
    void check_picture(const std::string& name, const std::string& user);
    void check_buttons();
    // Whether the picture (a bitmap row or a whole texture) is drawn in
    // more than one colour inside its edge; false when it cannot be read.
    bool is_icon(const std::string& picture);
    bool dialogs_ready();
    // After each line starting with the keyword, the lines at the offsets
    // (the ones a reader takes trimmed) end with ";".
    void check_trimmed(const std::string& where, const std::string& bytes, const char* keyword,
                       std::initializer_list<size_t> offsets);
    bool exists(const std::string& path);
    // The archive when it is there and of that kind; null after its problem.
    std::unique_ptr<ResArchive> open_checked(const std::string& path, bool indexed);
    void problem(const std::string& text);

    std::string where_;
    std::string buttons_where_; // the buttons line, checked at the end
    // The filled names by their lower-case spelling: the name and its line.
    std::map<std::string, std::pair<std::string, std::string>> filled_;
    int dialogs_loaded_ = 0;            // 1 read, -1 refused
    std::map<std::string, bool> icons_; // pictures already read
    struct Texture
    {
        bool read = false, ok = false;
        int32_t w = 0, h = 0;
        std::vector<uint32_t> px;
    };
    std::map<std::string, Texture> textures_; // by lower-case name
};
