/*
 * Loads UV animation scripts into records and entries and answers look-ups by model and texture.
 * Each text is parsed into local objects first and joins the shared lists only when the whole of
 * it read without error. Numbers are positions in those lists plus one, so nothing may be removed
 * or reordered singly; sorting is done on separate lists of numbers. Records own the curves, while
 * channels and composed curves hold plain pointers to them. After the last text is added,
 * build_indexes() must run for the look-ups to use binary search.
 */
#include "enfx/TexTranRes.h"

#include "enfx/TexScriptReader.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "win32/Dir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

TexTranRes tex_tran_res;

namespace {

// A null token matches no word, so the result of a failed read can be passed straight in.
bool is(const char* token, const char* word)
{
    return token && Misc::compare_nocase(token, word) == 0;
}

// A texture name as the look-ups compare it: at most 50 characters.
std::string cut_texture(const char* texture)
{
    // An entry's texture field holds 50 characters and a terminator, so a 60-character key is cut
    // to its first 50 before it is compared.
    return texture ? std::string(texture, strnlen(texture, 50)) : std::string();
}

// This one order, model first and then texture, both ignoring case, serves the sorting and the
// binary searches alike. Changing it in one place only would make the searches miss entries.
int compare_key(const UvAnim& e, const char* model, const char* texture)
{
    const int c = Misc::compare_nocase(e.model, model);
    return c != 0 ? c : Misc::compare_nocase(e.texture, texture);
}

uint32_t duration_of(TexScriptReader& r)
{
    const int32_t d = r.integer();
    if (d < 0)
        r.fail("bad duration");
    return d < 0 ? 0u : static_cast<uint32_t>(d);
}

// One curve after its "{"; null for COMPOSE with nothing usable is still a
// curve (of no duration).
std::unique_ptr<TexTranCurve> read_curve(TexScriptReader& r,
                                         const std::vector<std::unique_ptr<TexTranCurve>>& made)
{
    const char* kind_token = r.next();
    if (!kind_token)
        return nullptr;
    // The word is tested again after more tokens have been read, so it is kept in a string of its
    // own instead of through the reader's pointer.
    const std::string kind = kind_token;
    std::unique_ptr<TexTranCurve> c;
    if (is(kind.c_str(), "CONST")) {
        // The fields are read into locals first because C++ leaves the order of evaluating
        // function arguments open; reading them inside the call could swap base and value.
        const float base = r.number();
        const float value = r.number();
        c = std::make_unique<TexTranConst>(base, value);
    } else if (is(kind.c_str(), "CONST2")) {
        const float base = r.number();
        const float value = r.number();
        c = std::make_unique<TexTranConst>(base, value, duration_of(r));
    } else if (is(kind.c_str(), "LINEAR")) {
        const float base = r.number();
        const float start = r.number();
        const float end = r.number();
        const uint32_t d = duration_of(r);
        // A ramp of no duration is at its end at once.
        if (d == 0)
            c = std::make_unique<TexTranConst>(base, end);
        else
            c = std::make_unique<TexTranLinear>(base, start, end, d);
    } else if (is(kind.c_str(), "SIN") || is(kind.c_str(), "COS")) {
        const float base = r.number();
        const float cycles = r.number();
        const float amplitude = r.number();
        const uint32_t d = duration_of(r);
        const int32_t phase = r.integer();
        // A wave of no duration holds its base.
        if (d == 0)
            c = std::make_unique<TexTranConst>(base, 0.0f);
        else if (is(kind.c_str(), "SIN"))
            c = std::make_unique<TexTranSine>(base, cycles, amplitude, d, phase);
        else
            c = std::make_unique<TexTranCosine>(base, cycles, amplitude, d, phase);
    } else if (is(kind.c_str(), "COMPOSE")) {
        // A composed curve can name only curves that stand before it: with three made so far, 0 to
        // 2 are accepted and 3, its own number, is left out. This rules out cycles. The loop
        // consumes the closing brace itself, which is why this branch returns before the common
        // skip below.
        auto compose = std::make_unique<TexTranCompose>();
        for (const char* t = r.next(); t && std::strcmp(t, "}") != 0; t = r.next()) {
            char* end = nullptr;
            const long n = std::strtol(t, &end, 10);
            // Only curves already made can be played; other numbers are left out.
            if (end != t && n >= 0 && n < static_cast<long>(made.size()))
                compose->add_curve(made[static_cast<size_t>(n)].get());
        }
        return r.failed() ? nullptr : std::move(compose);
    } else {
        r.fail("unknown token");
        return nullptr;
    }
    r.skip(); // the closing token
    return r.failed() ? nullptr : std::move(c);
}

} // namespace

uint32_t TexTranRes::address_of(const char* name)
{
    // The position in this list is the result, so the order matters: "CLAMP" is found at index 2
    // and gives 3. A null name from a failed read falls through to 1.
    static const char* const names[] = {"WRAP", "MIRROR", "CLAMP", "BORDER", "MIRRORONCE"};
    for (uint32_t i = 0; i < 5; ++i) {
        if (is(name, names[i]))
            return i + 1;
    }
    return 1;
}

// Each section is sought from the start of the text, so sections may come in any order and an
// absent one is simply passed over. Once the reader has failed, seek() returns false and the
// remaining sections are skipped on the way to the report.
bool TexTranRes::add_file(const char* text, int32_t length, const char* where)
{
    TexScriptReader r(where);
    r.open(text, length);
    auto rec = std::make_unique<TtiRecord>();
    std::vector<std::unique_ptr<UvAnim>> anims;

    if (r.seek("[HEADER]")) {
        r.skip_comments();
        r.skip();
        rec->version = r.number();
    }
    // The version is a parsed float, so it is compared with a small tolerance. Version 1.1 has
    // four more tokens in each channel block, two loop flags and two address names; misjudging it
    // would shift every later token.
    const bool extended = std::fabs(rec->version - 1.1f) < 1.0e-4f;
    if (r.seek("[MODEL]")) {
        r.skip_comments();
        r.skip();
        r.name(rec->model, sizeof rec->model);
        r.skip_comments();
        r.skip();
        const char* kind = r.next();
        rec->kind = kind && (kind[0] == 'S' || kind[0] == 's') ? 0 : 1;
    }
    if (r.seek("[CURVE]")) {
        for (;;) {
            r.skip_comments();
            const char* t = r.next_or_end();
            if (!t)
                break;
            if (std::strcmp(t, "{") == 0) {
                std::unique_ptr<TexTranCurve> c = read_curve(r, rec->curves);
                if (!c)
                    break;
                // The position in this list, counted from 0, is the number by which COMPOSE and
                // the channel blocks refer to the curve.
                rec->curves.push_back(std::move(c));
            } else if (t[0] == '[') {
                if (!is(t, "[/CURVE]"))
                    r.fail("syntax error");
                break;
            } else {
                break;
            }
        }
    }
    if (r.seek("[ANIMUV]")) {
        for (;;) {
            r.skip_comments();
            // The token is only peeked at, because an opening brace belongs to the inner loop,
            // which has to see it again.
            const char* t = r.peek();
            if (!t)
                break;
            auto anim = std::make_unique<UvAnim>();
            // A group may open with a parenthesised key and texture name. One that starts directly
            // with a brace keeps an empty texture name.
            if (std::strcmp(t, "(") == 0) {
                r.skip();
                r.skip();
                r.name(anim->texture, sizeof anim->texture);
                r.skip();
            } else if (std::strcmp(t, "{") != 0) {
                if (t[0] == '[') {
                    const bool end = is(t, "[/ANIMUV]");
                    r.skip();
                    if (!end)
                        r.fail("syntax error");
                }
                break;
            }
            for (;;) {
                r.skip_comments();
                const char* b = r.peek();
                if (!b || std::strcmp(b, "{") != 0)
                    break;
                r.skip();
                const int32_t material = r.integer();
                const int32_t stage = r.integer();
                const int32_t u = r.integer();
                const int32_t v = r.integer();
                auto ch = std::make_unique<TexTran>();
                if (extended) {
                    ch->u_loop = r.integer() > 0;
                    ch->v_loop = r.integer() > 0;
                    ch->u_address = address_of(r.next());
                    ch->v_address = address_of(r.next());
                }
                r.skip();
                // Checked before anything is stored, so a half-read block never becomes a channel.
                if (r.failed())
                    break;
                // A curve number outside the list, such as -1 or 3 when there are three curves,
                // leaves that direction without a curve and is not an error. The pointers stay
                // valid when the record is moved into the list, since each curve is a separate
                // heap object.
                const auto curve = [&rec](int32_t n) {
                    return n >= 0 && n < static_cast<int32_t>(rec->curves.size())
                               ? rec->curves[static_cast<size_t>(n)].get()
                               : nullptr;
                };
                ch->u_curve = curve(u);
                ch->v_curve = curve(v);
                // Channels, materials and stages are parallel lists: index i in all three
                // describes one binding, so they must grow together.
                anim->channels.push_back(std::move(ch));
                anim->materials.push_back(material);
                anim->stages.push_back(stage);
                std::memcpy(anim->model, rec->model, sizeof anim->model);
                anim->kind = rec->kind;
            }
            if (r.failed())
                break;
            anims.push_back(std::move(anim));
        }
    }
    if (r.failed()) {
        r.report();
        return false;
    }
    for (auto& a : anims) {
        // The number is taken before the entry is appended: with 7 entries present the new one
        // becomes 8 and lands at index 7, where number - 1 finds it.
        a->number = entry_count() + 1;
        rec->entry_list.push_back(a->number);
        entries.push_back(std::move(a));
    }
    // Must follow the loop above, since entry_less() looks the numbers up in the shared entry
    // list.
    std::stable_sort(rec->entry_list.begin(), rec->entry_list.end(),
                     [this](int32_t a, int32_t b) { return entry_less(a, b); });
    rec->number = record_count() + 1;
    records.push_back(std::move(rec));
    return true;
}

bool TexTranRes::entry_less(int32_t a, int32_t b) const
{
    const UvAnim& x = *entries[static_cast<size_t>(a - 1)];
    const UvAnim& y = *entries[static_cast<size_t>(b - 1)];
    return compare_key(x, y.model, y.texture) < 0;
}

// Reads the scripts of this folder first and then descends into its subfolders. The path must end
// in a backslash because names are appended directly. The starting folder has depth 0, so folders
// up to 16 levels below it are still read.
void TexTranRes::read_folder(const std::string& path, int depth)
{
    plat::FindData data;
    const std::string files = path + "*.TTI";
    if (plat::FindHandle h = plat::find_first_file(files.c_str(), &data)) {
        do {
            if (data.attributes & plat::file_attribute_directory)
                continue;
            const std::string name = path + data.name;
            Filetxt txt;
            if (txt.open(name.c_str()))
                add_file(txt.text, txt.length, name.c_str());
        } while (plat::find_next_file(h, &data));
        plat::find_close(h);
    }
    if (depth >= max_depth)
        return;
    const std::string all = path + "*.*";
    if (plat::FindHandle h = plat::find_first_file(all.c_str(), &data)) {
        do {
            // Skipping "." and ".." keeps the recursion from re-entering this folder or climbing
            // to its parent.
            if (!(data.attributes & plat::file_attribute_directory) ||
                std::strcmp(data.name, ".") == 0 || std::strcmp(data.name, "..") == 0)
                continue;
            read_folder(path + data.name + "\\", depth + 1);
        } while (plat::find_next_file(h, &data));
        plat::find_close(h);
    }
}

// The archive is read before the loose files, so its entries get the lower numbers. Since the
// sorts are stable and the searches take the first match, an archive entry wins over a loose one
// with the same model and texture.
void TexTranRes::init()
{
    free();
    const std::string archive = std::string(folder) + archive_name;
    if (Misc::file_exists(archive.c_str())) {
        Reslx res;
        if (res.open(archive.c_str(), 0, 0)) {
            for (int32_t i = 1; i <= res.count; ++i) {
                char where[300];
                const ReslxEntry* e = res.get_entry(i);
                std::snprintf(where, sizeof where, "%s(%.33s)", archive.c_str(), e ? e->name : "");
                const int32_t size = res.size_of(i);
                const uint8_t* bytes = res.read_entry(i);
                // A member that cannot be read is passed on as empty text.
                add_file(bytes ? reinterpret_cast<const char*>(bytes) : "", bytes ? size : 0,
                         where);
            }
            res.close();
        }
    }
    read_folder(folder, 0);
    build_indexes();
}

void TexTranRes::build_indexes()
{
    entry_index.clear();
    record_index.clear();
    for (int32_t n = 1; n <= entry_count(); ++n)
        entry_index.push_back(n);
    // A stable sort keeps entries with equal keys in number order, so a search finds the one
    // loaded first.
    std::stable_sort(entry_index.begin(), entry_index.end(),
                     [this](int32_t a, int32_t b) { return entry_less(a, b); });
    for (int32_t n = 1; n <= record_count(); ++n)
        record_index.push_back(n);
    std::stable_sort(record_index.begin(), record_index.end(), [this](int32_t a, int32_t b) {
        return Misc::compare_nocase(records[static_cast<size_t>(a - 1)]->model,
                                    records[static_cast<size_t>(b - 1)]->model) < 0;
    });
}

void TexTranRes::free()
{
    // Channels point at their record's curves: entries go first.
    entries.clear();
    records.clear();
    entry_index.clear();
    record_index.clear();
}

const UvAnim* TexTranRes::find(const char* model, int, const char* texture) const
{
    if (!model)
        return nullptr;
    const std::string tex = cut_texture(texture);
    // The index counts as current only while it is as long as the entry list. After an add_file()
    // without build_indexes() the lengths differ, and the linear scan below answers instead.
    if (!entry_index.empty() && entry_index.size() == entries.size()) {
        // The 0 is only a placeholder that lower_bound requires; the real key is the captured
        // model and texture.
        auto it = std::lower_bound(entry_index.begin(), entry_index.end(), 0, [&](int32_t n, int) {
            return compare_key(*entries[static_cast<size_t>(n - 1)], model, tex.c_str()) < 0;
        });
        if (it != entry_index.end() &&
            compare_key(*entries[static_cast<size_t>(*it - 1)], model, tex.c_str()) == 0)
            return entries[static_cast<size_t>(*it - 1)].get();
        return nullptr;
    }
    for (const auto& e : entries) {
        if (Misc::compare_nocase(e->model, model) == 0 &&
            (!texture || Misc::compare_nocase(e->texture, tex.c_str()) == 0))
            return e.get();
    }
    return nullptr;
}

const TtiRecord* TexTranRes::find_record(const char* model) const
{
    if (!model)
        return nullptr;
    // The same length test as in find() decides between the sorted index and a scan in load order.
    // Either way, the earliest loaded of several records with one model name is returned.
    if (!record_index.empty() && record_index.size() == records.size()) {
        auto it = std::lower_bound(
            record_index.begin(), record_index.end(), model, [this](int32_t n, const char* key) {
                return Misc::compare_nocase(records[static_cast<size_t>(n - 1)]->model, key) < 0;
            });
        if (it != record_index.end() &&
            Misc::compare_nocase(records[static_cast<size_t>(*it - 1)]->model, model) == 0)
            return records[static_cast<size_t>(*it - 1)].get();
        return nullptr;
    }
    for (const auto& r : records) {
        if (Misc::compare_nocase(r->model, model) == 0)
            return r.get();
    }
    return nullptr;
}

const UvAnim* TexTranRes::find_in_record(const TtiRecord* rec, int selector,
                                         const char* texture) const
{
    if (!rec)
        return nullptr;
    // With a single entry the texture name is not looked at and only the selector decides. With
    // several, the selector plays no part and the texture name must match.
    if (rec->entry_list.size() == 1)
        return selector == 0 || selector == 1 ? entry(rec->entry_list[0]) : nullptr;
    const std::string tex = cut_texture(texture);
    auto it =
        std::lower_bound(rec->entry_list.begin(), rec->entry_list.end(), 0, [&](int32_t n, int) {
            return compare_key(*entries[static_cast<size_t>(n - 1)], rec->model, tex.c_str()) < 0;
        });
    if (it != rec->entry_list.end() &&
        compare_key(*entries[static_cast<size_t>(*it - 1)], rec->model, tex.c_str()) == 0)
        return entry(*it);
    return nullptr;
}

const UvAnim* TexTranRes::entry(int32_t number) const
{
    // Numbers start at 1, so 0 and anything past the last entry give null instead of reading
    // outside the list.
    return number >= 1 && number <= entry_count() ? entries[static_cast<size_t>(number - 1)].get()
                                                  : nullptr;
}

const TtiRecord* TexTranRes::record(int32_t number) const
{
    return number >= 1 && number <= record_count() ? records[static_cast<size_t>(number - 1)].get()
                                                   : nullptr;
}
