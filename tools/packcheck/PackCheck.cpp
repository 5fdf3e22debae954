/*
 * Runs the requirements of a manifest against a game pack and collects a text for each one that is
 * not met. check_manifest cuts the manifest into words and check_line picks the check by the first
 * word; the checks report through problem(), which puts the current place, where_, in front.
 * Checks on dialogs first pass dialogs_ready(), which loads the store once and remembers the
 * outcome. The button check waits until the last line is read, because the "filled" lines it
 * depends on may come later. check_controls is a second way in, fed with the names that interface
 * code looks up. Readers for levels, sectors, models and dialogs are supplied from outside, and a
 * needed one that is not set is itself a problem.
 */
#include "PackCheck.h"

#include "ilib/Db.h"
#include "ilib/Reslx.h"
#include "ilib/Resx.h"
#include "win32/Path.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

// Used to build map keys and to compare names without regard to case. The cast matters because
// tolower is undefined for negative values, which a char above 0x7F can be.
std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Binary mode keeps CR, LF and a closing 0x1A as they are, which check_text depends on. A file
// that does not open yields an empty string, not an error.
std::string read_bytes(const std::string& host_path)
{
    std::ifstream in(host_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes that code page 1252 leaves undefined.
bool outside_code_page(unsigned char c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// The member's bytes, or null when the archive lacks it.
const uint8_t* member(ResArchive& archive, const std::string& name, int32_t* size)
{
    // Entry numbers start at 1, so 0 from find means the name is absent; the size is then 0 as
    // well.
    const int32_t number = archive.find(name.c_str());
    *size = number ? archive.size_of(number) : 0;
    return number ? archive.read_entry(number) : nullptr;
}

// Lines of a CR LF text, without their line ends.
std::vector<std::string> text_lines(const std::string& bytes)
{
    // "a\r\nb\r\n" gives "a" and "b": the last line end adds no empty line.
    std::vector<std::string> out;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// A model file's name: ".SMO" (static) or ".AM1" (skinned), in any case.
bool is_model_name(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".SMO" || ext == ".AM1";
}

// Compares the whole first word without regard to case and skips blanks before it, so "
// createnode x" matches "CreateNode" but "CreateNode2" does not. A blank line has an empty first
// word and does not match.
bool starts_with_word(const std::string& line, const char* word)
{
    std::istringstream in(line);
    std::string first;
    in >> first;
    if (first.size() != std::strlen(word))
        return false;
    for (size_t i = 0; i < first.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(first[i])) !=
            std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

} // namespace

void PackCheck::check_trimmed(const std::string& where, const std::string& bytes,
                              const char* keyword, std::initializer_list<size_t> offsets)
{
    const std::vector<std::string> lines = text_lines(bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!starts_with_word(lines[i], keyword))
            continue;
        for (size_t k : offsets) {
            const size_t at = i + k;
            // The order of the tests keeps the indexing and back() valid. A line that should
            // follow but lies past the end of the text counts as a problem too.
            if (at >= lines.size() || lines[at].empty() || lines[at].back() != ';') {
                problem(where + " line " + std::to_string(at + 1) +
                        ": a line read trimmed does not end with \";\"");
            }
        }
    }
}

void PackCheck::check_manifest(const std::string& text, const std::string& name)
{
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        // Set before the line is checked, since problem() reads it. Blank and comment lines are
        // counted too, so the number matches the manifest.
        where_ = name + ":" + std::to_string(n);
        const size_t hash = line.find('#');
        // Without a "#", hash is npos and substr takes the whole line. A "#" starts a comment
        // wherever it stands, even within a path.
        const std::vector<std::string> words = words_of(line.substr(0, hash));
        if (!words.empty())
            check_line(words);
    }
    // The buttons after every filled line, wherever they stand.
    if (!buttons_where_.empty()) {
        // Moves the place back to the "buttons" line; otherwise the problems would name the last
        // line of the manifest.
        where_ = buttons_where_;
        buttons_where_.clear();
        if (dialogs_ready())
            check_buttons();
    }
    // The names belong to one manifest and must not excuse buttons in the next one checked with
    // this object.
    filled_.clear();
}

void PackCheck::problem(const std::string& text)
{
    problems.push_back(where_ + ": " + text);
}

// Reports the absence itself, so callers only have to stop. A directory by that name does not
// count as a file.
bool PackCheck::exists(const std::string& path)
{
    if (std::filesystem::is_regular_file(plat::resolve_path(path)))
        return true;
    problem(path + " is missing");
    return false;
}

// Hands the open archive to the caller. On null the reason is already among the problems, so
// callers return without adding one.
std::unique_ptr<ResArchive> PackCheck::open_checked(const std::string& path, bool indexed)
{
    if (!exists(path))
        return nullptr;
    std::unique_ptr<ResArchive> a;
    if (indexed)
        a = std::make_unique<Reslx>();
    else
        a = std::make_unique<Resx>();
    if (!a->open(path.c_str(), 1, 0)) {
        problem(path + std::string(" is not an ") + (indexed ? "indexed" : "older") + " archive");
        a.reset();
    }
    return a;
}

void PackCheck::check_line(const std::vector<std::string>& words)
{
    // The kinds handled first may stand alone or with a free number of words. Those below the size
    // test read words[1] and must stay behind it.
    const std::string& kind = words[0];
    if (kind == "levels") {
        std::vector<int> levels;
        // A word that is not a number becomes level 0, as atoi does not report errors.
        for (size_t i = 1; i < words.size(); ++i)
            levels.push_back(std::atoi(words[i].c_str()));
        std::string why;
        if (!load_levels)
            problem("no table loader to check the levels with");
        else if (!load_levels(levels, why))
            problem("the table levels do not load from their caches: " + why);
        return;
    }
    if (kind == "buttons") {
        // Only the place is kept. Several "buttons" lines therefore lead to one check, reported at
        // the last of them.
        buttons_where_ = where_;
        return;
    }
    if (kind == "dialogs") {
        if (dialogs_ready()) {
            // The found list is shared by the whole loop, so a description already reached as a
            // child of an earlier one is not checked again. Sorting makes it predictable under
            // which description a shared resource is reported.
            std::vector<std::string> all = dialogs->names(), found;
            std::sort(all.begin(), all.end());
            for (const std::string& name : all)
                check_dialog_resources(name, found, 0);
        }
        return;
    }
    if (kind == "filled") {
        // Keyed in lower case, with the spelling and the place kept for messages. Naming the same
        // control again replaces the earlier entry.
        for (size_t i = 1; i < words.size(); ++i)
            filled_[lower(words[i])] = {words[i], where_};
        return;
    }
    if (words.size() < 2) {
        problem("a " + kind + " line names no file");
        return;
    }
    const std::string& path = words[1];
    if (kind == "file") {
        // The one kind whose path may hold spaces: the rest of the line.
        std::string whole = path;
        // The words are joined with one space each, so a path with two spaces in a row would be
        // looked up with one.
        for (size_t i = 2; i < words.size(); ++i)
            whole += " " + words[i];
        exists(whole);
    } else if (kind == "text") {
        // A limit that is absent or not a number becomes 0, which check_text takes as no limit.
        const size_t limit = words.size() > 2 ? std::strtoul(words[2].c_str(), nullptr, 10) : 0;
        if (exists(path))
            check_text(path, read_bytes(plat::resolve_path(path)), limit);
    } else if (kind == "older" || kind == "indexed") {
        check_archive(words, kind == "indexed");
    } else if (kind == "set") {
        check_set(words);
    } else if (kind == "settings") {
        check_settings(words);
    } else if (kind == "world") {
        check_world(words[1]);
    } else if (kind == "models") {
        check_models(path);
    } else if (kind == "dialog") {
        check_dialog(words);
    } else if (kind == "textkey") {
        if (words.size() < 3)
            problem("a textkey line wants a section and a key");
        else if (dialogs_ready() && !dialogs->text(words[1], words[2]))
            problem("the dialog texts lack [" + words[1] + "][" + words[2] + "]");
    } else if (kind == "bitmap") {
        if (dialogs_ready())
            check_picture(words[1], "the manifest");
    } else {
        problem("unknown requirement \"" + kind + "\"");
    }
}

// Stops at the first fault, so a text adds one problem at most. Lines must end in CR LF, and the
// characters must be non-zero and defined in code page 1252.
void PackCheck::check_text(const std::string& path, const std::string& bytes, size_t limit)
{
    size_t end = bytes.size();
    // One closing 0x1A is left out of the check. A CR right before it still counts as a CR without
    // LF, because end now lies behind that CR.
    if (end > 0 && bytes[end - 1] == '\x1a')
        --end;
    size_t line = 1, length = 0;
    for (size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const std::string at = path + " line " + std::to_string(line);
        if (c == '\r' && (i + 1 >= end || bytes[i + 1] != '\n')) {
            problem(at + ": a CR without LF");
            return;
        }
        if (c == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
            problem(at + ": an LF without CR");
            return;
        }
        if (c == 0 || outside_code_page(c)) {
            problem(at + ": a character outside code page 1252");
            return;
        }
        // The length counts neither CR nor LF. With limit 80 the 81st character of a line raises
        // the problem; with limit 0 the last condition keeps it from being raised at all.
        if (c == '\n') {
            ++line;
            length = 0;
        } else if (c != '\r' && ++length == limit + 1 && limit > 0) {
            problem(at + ": longer than " + std::to_string(limit) + " characters");
            return;
        }
    }
}

// The member names start at words[2]; words[0] is not read here, which lets check_world pass a
// list it makes up itself. Without members the check only proves that the archive opens.
void PackCheck::check_archive(const std::vector<std::string>& words, bool indexed)
{
    const std::string& path = words[1];
    const auto archive = open_checked(path, indexed);
    if (!archive)
        return;
    for (size_t i = 2; i < words.size(); ++i) {
        std::string name = words[i];
        // "A.WOR:text" asks for member A.WOR and has its content checked as text. Another suffix
        // is cut off but asks for nothing more, and without a colon substr keeps the whole word.
        const size_t colon = name.find(':');
        const bool text = colon != std::string::npos && name.substr(colon + 1) == "text";
        name = name.substr(0, colon);
        int32_t size = 0;
        const uint8_t* bytes = member(*archive, name, &size);
        if (!bytes) {
            problem(path + " has no member " + name);
            continue;
        }
        if (text)
            check_text(path + " member " + name,
                       std::string(reinterpret_cast<const char*>(bytes), size_t(size)), 0);
    }
}

// Opens each named member as a table straight from the archive's bytes, so the archive has to
// outlive the table, which is made anew for each name.
void PackCheck::check_set(const std::vector<std::string>& words)
{
    const std::string& path = words[1];
    const auto archive = open_checked(path, false);
    if (!archive)
        return;
    for (size_t i = 2; i < words.size(); ++i) {
        int32_t size = 0;
        const uint8_t* image = member(*archive, words[i], &size);
        Db table;
        if (!image)
            problem(path + " has no table " + words[i]);
        else if (!table.open_memory(image, size, 1))
            problem(path + " table " + words[i] + " is no table");
    }
}

void PackCheck::check_settings(const std::vector<std::string>& words)
{
    if (words.size() < 3) {
        problem("a settings line names no section");
        return;
    }
    const std::string& path = words[1];
    const auto archive = open_checked(path, false);
    if (!archive)
        return;
    // Keys of the section in every member; a "~" line ends a member.
    std::vector<std::string> keys;
    // read_entry and size_of count from 1 while name_at counts from 0, hence the n - 1 below.
    for (int32_t n = 1; n <= archive->count; ++n) {
        const uint8_t* bytes = archive->read_entry(n);
        if (!bytes)
            continue;
        const std::string text(reinterpret_cast<const char*>(bytes), size_t(archive->size_of(n)));
        // Lines may hold up to 289 characters; the 290th is reported. A fault found here does not
        // stop the search for keys.
        check_text(path + " member " + archive->name_at(n - 1), text, 289);
        std::istringstream in(text);
        // Starts anew for each member, so a section left open at the end of one does not run on
        // into the next.
        bool in_section = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Only the first character decides what a line is; blank, indented and "/" lines carry
            // no section or key.
            if (line.empty() || line[0] == '\t' || line[0] == ' ' || line[0] == '/')
                continue;
            if (line[0] == '~')
                break;
            if (line[0] == '{') {
                // For "{Main}" close is 5, and the four characters from index 1 give "Main". Text
                // after the last "}" is ignored, and the comparison with the wanted section minds
                // case.
                const size_t close = line.rfind('}');
                in_section = close != std::string::npos && line.substr(1, close - 1) == words[2];
            } else if (line[0] == '[' && in_section) {
                // "[Ok] text" gives the key "Ok". If "]" is absent, the rest of the line is the
                // key.
                keys.push_back(line.substr(1, line.find(']') - 1));
            } else if (line[0] != '[') {
                // A line that starts in any other way ends the reading of this member, so keys
                // below it are not seen. A "[" line outside the wanted section is merely passed
                // over.
                break;
            }
        }
    }
    // The keys of all members lie in one list, so it is enough that one member holds the key in
    // that section.
    for (size_t i = 3; i < words.size(); ++i)
        if (std::find(keys.begin(), keys.end(), words[i]) == keys.end())
            problem(path + " section " + words[2] + " lacks the key " + words[i]);
}

// For the name "abc" the main archive is MAP\abc\abc_abc.res with members such as ABC.WOR, and a
// sector "s1" lies in MAP\abc\abc_s1.res with S1.STG. Folder and file keep the spelling given;
// member names are put in upper case.
void PackCheck::check_world(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string folder = "MAP\\" + name + "\\" + name + "_";
    check_archive({"indexed", folder + name + ".res", upper + ".WOR:text", upper + ".PFD",
                   upper + ".DAY:text"},
                  true);
    const auto archive = open_checked(folder + name + ".res", true);
    if (!archive)
        return;
    int32_t size = 0;
    const uint8_t* wor = member(*archive, upper + ".WOR", &size);
    // No problem is added here, because check_archive has already reported the absent member.
    if (!wor)
        return;
    if (!list_sectors) {
        problem("no map reader to list the sectors of " + name + " with");
        return;
    }
    const std::string wor_text(reinterpret_cast<const char*>(wor), size_t(size));
    // The reader drops the last character of these lines: the label and the name.
    check_trimmed(folder + name + ".res member " + upper + ".WOR", wor_text, "CreateNode", {1, 2});
    const auto sectors = list_sectors(wor_text);
    if (sectors.empty())
        problem(name + ".WOR names no sector");
    for (const std::string& sector : sectors) {
        std::string member_name = sector;
        for (char& c : member_name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string path = folder + sector + ".res";
        check_archive({"indexed", path, member_name + ".STG:text"}, true);
        const auto sector_archive = open_checked(path, true);
        if (!sector_archive)
            continue;
        int32_t n = 0;
        if (const uint8_t* stg = member(*sector_archive, member_name + ".STG", &n))
            check_trimmed(path + " member " + member_name + ".STG",
                          std::string(reinterpret_cast<const char*>(stg), size_t(n)),
                          "CreateSceneSector", {1});
        // The .PLA member is optional: it is checked when present and not missed when absent. The
        // .STG text, in contrast, is required by the check_archive call above.
        if (const uint8_t* pla = member(*sector_archive, member_name + ".PLA", &n)) {
            const std::string text(reinterpret_cast<const char*>(pla), size_t(n));
            check_text(path + " member " + member_name + ".PLA", text, 0);
            check_trimmed(path + " member " + member_name + ".PLA", text, "CreatePlace", {1, 2});
        }
    }
}

// dialogs_loaded_ is 0 before the first try, then 1 for loaded or -1 for failed. The load is tried
// once, so a failure is reported only at the place that first needed the dialogs; later callers
// just get false.
bool PackCheck::dialogs_ready()
{
    if (dialogs_loaded_ == 0) {
        std::string why;
        if (!dialogs)
            why = "no dialog reader to check the dialog store with";
        else if (!dialogs->load(why))
            why = "the dialog store does not load: " + why;
        dialogs_loaded_ = why.empty() ? 1 : -1;
        if (!why.empty())
            problem(why);
    }
    return dialogs_loaded_ == 1;
}

// Needs a loaded dialog store. A bitmap row leads to its texture, and a name without a row is
// taken as the texture itself. The first file found with one of the extensions settles it.
void PackCheck::check_picture(const std::string& name, const std::string& user)
{
    std::string texture;
    if (!dialogs->bitmap(name, texture))
        texture = name; // a whole texture by its own name
    // The texture directory ignores the extension.
    for (const char* ext : {"", ".tga", ".dds", ".bmp", ".jpg"})
        if (std::filesystem::is_regular_file(
                plat::resolve_path("INT8X6\\INTERFACE\\" + texture + ext)))
            return;
    problem(user + " names the picture " + name + ", which is neither a bitmap row with its " +
            "texture nor an interface texture");
}

void PackCheck::check_dialog_resources(const std::string& name, std::vector<std::string>& found,
                                       int depth)
{
    // A description naming itself below itself would not end.
    if (depth > 32 || std::find(found.begin(), found.end(), name) != found.end())
        return;
    // Added before the children are visited, which is what stops a cycle. The caller also reads
    // this list afterwards as the names that stand in the tree, the root included.
    found.push_back(name);
    for (const std::string& p : dialogs->pictures(name))
        check_picture(p, name);
    // A frame name stands for nine pictures: "box" needs "box_1" to "box_9".
    for (const std::string& f : dialogs->frames(name))
        for (int piece = 1; piece <= 9; ++piece)
            check_picture(f + "_" + std::to_string(piece), name);
    for (const std::string& entry : dialogs->fonts(name)) {
        std::vector<std::string> fonts;
        if (!dialogs->font_entry(entry, fonts)) {
            problem(name + " names the font entry " + entry + ", which the font table lacks");
            continue;
        }
        // Each font behind the entry needs both its .FIN file and its texture, and each absent one
        // is a problem of its own.
        for (const std::string& f : fonts)
            for (const std::string& file : {"FONT\\" + f + ".FIN", "INT8X6\\" + f + ".tga"})
                if (!std::filesystem::is_regular_file(plat::resolve_path(file)))
                    problem("the font entry " + entry + " needs " + file + ", which is missing");
    }
    for (const std::string& c : dialogs->children(name)) {
        // An absent child is reported under its parent and not entered, so it does not get into
        // found.
        if (!dialogs->has_desc(c)) {
            problem("the description " + name + " names the child " + c + ", which is missing");
            continue;
        }
        check_dialog_resources(c, found, depth + 1);
    }
}

// A third word starting with "_" is a suffix for a second variant. "dialog Main _B Ok" wants
// control Ok in Main and control Ok_B in Main_B; without the suffix only the plain names are
// checked.
void PackCheck::check_dialog(const std::vector<std::string>& words)
{
    if (!dialogs_ready())
        return;
    std::vector<std::string> variants = {""};
    size_t first_control = 2;
    if (words.size() > 2 && words[2][0] == '_') {
        variants.push_back(words[2]);
        first_control = 3;
    }
    for (const std::string& v : variants) {
        const std::string name = words[1] + v;
        if (!dialogs->has_desc(name)) {
            problem("the dialog store has no description " + name);
            continue;
        }
        // A fresh list for each variant, so a control of the plain description cannot stand in for
        // one lacking in the other.
        std::vector<std::string> below;
        check_dialog_resources(name, below, 0);
        for (size_t i = first_control; i < words.size(); ++i)
            if (std::find(below.begin(), below.end(), words[i] + v) == below.end())
                problem("the description " + name + " has no control " + words[i] + v);
    }
}

// The path may be a directory or an indexed archive. Both branches copy the model bytes, because
// the archive closes at the end of its branch, before the models are read.
void PackCheck::check_models(const std::string& path)
{
    if (!model_textures) {
        problem("no model reader to check the models of " + path + " with");
        return;
    }
    std::vector<std::pair<std::string, std::string>> models; // name, bytes
    const std::string host = plat::resolve_path(path);
    if (std::filesystem::is_directory(host)) {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(host))
            if (e.is_regular_file() && is_model_name(e.path().filename().string()))
                files.push_back(e.path());
        // Directory iteration has no fixed order; sorting keeps the problems in the same order
        // from run to run.
        std::sort(files.begin(), files.end());
        for (const auto& f : files)
            models.emplace_back(f.filename().string(), read_bytes(f.string()));
    } else {
        const auto archive = open_checked(path, true);
        if (!archive)
            return;
        for (int32_t n = 1; n <= archive->count; ++n) {
            const std::string name = archive->name_at(n - 1);
            const uint8_t* bytes = is_model_name(name) ? archive->read_entry(n) : nullptr;
            if (bytes)
                models.emplace_back(name, std::string(reinterpret_cast<const char*>(bytes),
                                                      size_t(archive->size_of(n))));
        }
    }
    // A place without models is a problem; otherwise a wrong path to an existing directory would
    // pass unnoticed.
    if (models.empty())
        problem(path + " holds no model");
    for (const auto& [name, bytes] : models) {
        std::vector<std::string> missing;
        if (!model_textures(name, bytes, missing)) {
            problem(path + " model " + name + " does not read");
            continue;
        }
        for (const std::string& texture : missing)
            problem(path + " model " + name + " names the texture " + texture +
                    ", which the pack lacks");
    }
}

// A looked-up dialog needs a description; a looked-up control must also be the child of some
// description. A name that cannot be resolved is reported, since it cannot be checked.
void PackCheck::check_controls(const control_names::Found& found, const std::string& name)
{
    where_ = name;
    if (!dialogs_ready())
        return;
    for (const std::string& u : found.unresolved)
        problem("the interface looks a control up by a name the reading cannot follow: " + u);
    const std::vector<std::string> all = dialogs->names();
    std::set<std::string> children;
    for (const std::string& d : all)
        for (const std::string& c : dialogs->children(d))
            children.insert(lower(c));
    for (const control_names::Name& n : found.names) {
        const std::string what = n.child ? "the control " : "the dialog ";
        // A name with "#" or "*" is a pattern and is satisfied by one fitting description. For a
        // control, at least one of those that fit must also be a child.
        const bool pattern = n.name.find_first_of("#*") != std::string::npos;
        bool held = false, placed = false;
        if (pattern) {
            for (const std::string& d : all)
                if (control_names::fits(lower(n.name), lower(d))) {
                    held = true;
                    placed = placed || children.count(lower(d)) > 0;
                }
        } else {
            held = dialogs->has_desc(n.name);
            placed = children.count(lower(n.name)) > 0;
        }
        if (!held)
            problem(n.where + " asks for " + what + n.name + ", which the pack lacks");
        else if (n.child && !placed)
            problem(n.where + " asks for " + what + n.name +
                    ", which no description holds as a child");
    }
}

namespace {

// The pixels of an uncompressed true-colour TGA as 0xAARRGGBB, row 0 on top.
bool read_tga(const std::string& bytes, int32_t& w, int32_t& h, std::vector<uint32_t>& argb)
{
    if (bytes.size() < 18)
        return false;
    const auto b = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    // The optional id field follows the 18-byte header, so the pixels start at 18 plus its length.
    const size_t id = b(0);
    const int32_t bpp = b(16);
    if (b(1) != 0 || b(2) != 2 || (bpp != 24 && bpp != 32))
        return false;
    // Sizes are stored low byte first: the bytes 0x40, 0x01 give 320.
    w = b(12) | b(13) << 8;
    h = b(14) | b(15) << 8;
    // With this bit set the first stored row is the top one. Otherwise rows run from the bottom,
    // and with h = 4 stored row 0 goes to row 3.
    const bool top = (b(17) & 0x20) != 0;
    const size_t start = 18 + id;
    const size_t px = size_t(bpp / 8);
    // Makes sure that the pixel loops below stay within the bytes; a cut-off file is refused here.
    if (w <= 0 || h <= 0 || bytes.size() < start + size_t(w) * size_t(h) * px)
        return false;
    argb.assign(size_t(w) * size_t(h), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t at = start + (size_t(y) * size_t(w) + size_t(x)) * px;
            // 24-bit pixels have no alpha and count as opaque. The colour bytes are stored blue,
            // green, red.
            const uint32_t a = px == 4 ? b(at + 3) : 255u;
            const int32_t row = top ? y : h - 1 - y;
            argb[size_t(row) * size_t(w) + size_t(x)] =
                a << 24 | uint32_t(b(at + 2)) << 16 | uint32_t(b(at + 1)) << 8 | b(at);
        }
    return true;
}

} // namespace

// Tells an icon from a flat picture by its colours: at least two must each cover a fair share of
// the inside. Answers are kept by lower-case name, as many buttons may share a picture. A texture
// that cannot be read gives false.
bool PackCheck::is_icon(const std::string& picture)
{
    const std::string key = lower(picture);
    if (const auto it = icons_.find(key); it != icons_.end())
        return it->second;
    bool icon = false;
    std::string texture;
    int32_t rect[4] = {0, 0, 0, 0};
    const bool row = dialogs->bitmap_rect(picture, texture, rect);
    if (!row)
        texture = picture;
    // An atlas holds many pictures: it is read once.
    Texture& image = textures_[lower(texture)];
    if (!image.read) {
        // Set before the attempt, so a texture that fails is not read again for each picture on
        // it.
        image.read = true;
        std::string bytes;
        for (const char* ext : {".tga", ""}) {
            const std::string path = plat::resolve_path("INT8X6\\INTERFACE\\" + texture + ext);
            if (std::filesystem::is_regular_file(path)) {
                bytes = read_bytes(path);
                break;
            }
        }
        image.ok = read_tga(bytes, image.w, image.h, image.px);
    }
    const int32_t w = image.w, h = image.h;
    const std::vector<uint32_t>& px = image.px;
    if (image.ok) {
        // Without a bitmap row the picture is the whole texture. The right and bottom values are
        // exclusive.
        if (!row) {
            rect[2] = w;
            rect[3] = h;
        }
        // The rectangle is cut to the texture, which keeps the pixel index below in range.
        const int32_t l = std::max(0, rect[0]), t = std::max(0, rect[1]);
        const int32_t r = std::min(w, rect[2]), btm = std::min(h, rect[3]);
        // Inside an edge an eighth of the picture wide, so that a frame
        // around a flat picture is not taken for an icon.
        const int32_t edge = std::max(1, std::min(r - l, btm - t) / 8);
        std::map<uint32_t, int32_t> count;
        int32_t total = 0;
        for (int32_t y = t + edge; y < btm - edge; ++y)
            for (int32_t x = l + edge; x < r - edge; ++x) {
                ++count[px[size_t(y) * size_t(w) + size_t(x)]];
                ++total;
            }
        int32_t shares = 0;
        // For a 40 by 24 picture the edge is 3 and the inside 34 by 18, or 612 pixels, so a colour
        // needs 13 of them to count. Colours are compared exactly, alpha included. A picture too
        // small to have an inside has no shares and is no icon.
        for (const auto& [colour, n] : count)
            shares += n * 50 >= total; // two per cent or more of the inside
        icon = shares >= 2;
    }
    icons_[key] = icon;
    return icon;
}

// Looks for controls that react to the mouse, have a picture for it and yet show nothing that
// tells their purpose. The tests run from cheap to costly, and the first caption found ends the
// search; pictures are read only when there is none.
void PackCheck::check_buttons()
{
    using Control = DialogStore::Control;
    // By name, so that the problems come in an order a reader can follow.
    std::vector<std::string> all = dialogs->names();
    std::sort(all.begin(), all.end());
    // A child may stand in several descriptions, so all its parents are kept and each is searched
    // for a text laid over the button.
    std::map<std::string, std::vector<std::string>> parents; // by lower-case child name
    for (const std::string& d : all)
        for (const std::string& c : dialogs->children(d))
            parents[lower(c)].push_back(d);
    auto is_text = [this](const std::string& name, Control& c) {
        return dialogs->control(name, c) && c.kind == 3;
    };
    // A text of its own: a literal one, or a text-table text that exists.
    auto own_text = [this](const Control& c) {
        return !c.text.empty() ||
               (!c.section.empty() && !c.key.empty() && dialogs->text(c.section, c.key));
    };
    // A text below it, within two levels: the code fills such texts.
    std::function<bool(const std::string&, int)> text_below = [&](const std::string& name,
                                                                  int depth) {
        // Depth 0 looks at the children, 1 at their children and 2 at one level more. The bound
        // also ends the recursion when a description holds itself.
        if (depth > 2)
            return false;
        for (const std::string& k : dialogs->children(name)) {
            Control c;
            if (is_text(k, c) || text_below(k, depth + 1))
                return true;
        }
        return false;
    };
    for (const std::string& name : all) {
        Control b;
        if (!dialogs->control(name, b) || !b.mouse || (b.kind != 1 && b.kind != 2 && b.kind != 3))
            continue;
        if (b.pictures[1].empty() && b.pictures[2].empty())
            continue; // no look for the pointer: not a button
        if (b.kind == 3 && own_text(b))
            continue;
        // Only a text control can be excused by a "filled" line; the name is matched without
        // regard to case.
        if (b.kind == 3 && filled_.count(lower(name)))
            continue;
        if (text_below(name, 0))
            continue;
        // A text of the same parent laid over it.
        bool over = false;
        for (const std::string& p : parents[lower(name)])
            for (const std::string& s : dialogs->children(p)) {
                Control t;
                if (over || lower(s) == lower(name) || !is_text(s, t) || t.align != b.align)
                    continue;
                // The centre of the text must lie in the button. With x = 10 and w = 100 it may be
                // 10 to 109, so a text at x = 20 with w = 60, centred at 50, fits.
                const int32_t cx = t.x + t.w / 2, cy = t.y + t.h / 2;
                over = cx >= b.x && cx < b.x + b.w && cy >= b.y && cy < b.y + b.h;
            }
        if (over)
            continue;
        bool icon = false;
        // Once one picture is an icon, the others are not read. One icon among them is enough.
        for (const std::string& picture : b.pictures)
            icon = icon || (!picture.empty() && is_icon(picture));
        if (!icon)
            problem("the button " + name + " shows neither a caption nor an icon");
    }
    // A filled name stands for a text button of the store.
    for (const auto& entry : filled_) {
        // Written to problems directly, because the place must be that of the "filled" line while
        // where_ holds that of the "buttons" line. Names that no longer fit a text button are thus
        // found, but only in a manifest that asks for the button check.
        const auto& [name, line] = entry.second;
        Control c;
        const bool found = dialogs->control(name, c);
        if (!found || c.kind != 3 || !c.mouse || (c.pictures[1].empty() && c.pictures[2].empty()))
            problems.push_back(line + ": " + name + " is no text button of the store");
    }
}
