/*
 * Manages what a DialogDesc owns, its child list and extra record, and hands parsing to
 * DialogDescReader. destroy underlies the rest: clear, init_defaults, copy and read_from run it
 * first, so owned memory is freed before its pointers are overwritten.
 */
#include "en2d/DialogDesc.h"

#include "en2d/DialogDescReader.h"
#include "en2d/DialogResSets.h"
#include "ilib/Misc.h"

#include <cstring>

namespace {

constexpr const char* type_names[] = {
    "DialogObject",     "DialogTexture",   "DialogFrame",     "DialogGroup",    "DialogText",
    "DialogTextScroll", "DialogModel",     "DialogTrace",     "DialogSlider",   "DialogProgress",
    "DialogPieChart",   "DialogBarChartH", "DialogBarChartV", "DialogBarGraph", "DialogLineGraph",
    "DialogLine",       "DialogQuad",
};
// Runs parallel to type_names, so both must grow together; the first three names share kind 1.
constexpr int32_t type_kinds[] = {1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

const char** copy_children(const char* const* from, int32_t n)
{
    auto** list = new const char*[size_t(n) + 1];
    std::memcpy(list, from, sizeof(const char*) * size_t(n));
    list[n] = nullptr;
    return list;
}

} // namespace

int32_t DialogDesc::kind_of(const char* type_name)
{
    if (!type_name)
        return 0;
    for (size_t i = 0; i < std::size(type_names); ++i) {
        if (Misc::text_equals_nocase(type_name, type_names[i]))
            return type_kinds[i];
    }
    return 0;
}

void DialogDesc::clear()
{
    destroy();
}

void DialogDesc::destroy()
{
    delete[] children;
    delete extra;
    // Nulls the owning pointers too, so a repeated destroy deletes nothing. Flags become 0 here,
    // not default_flags.
    std::memset(static_cast<void*>(static_cast<DialogDescFields*>(this)), 0,
                sizeof(DialogDescFields));
}

void DialogDesc::init_defaults()
{
    destroy();
    static_cast<DialogDescFields&>(*this) = DialogDescFields{};
}

void DialogDesc::copy(const DialogDesc& from)
{
    if (&from == this)
        return;
    destroy();
    // Also copies the owning pointers of from; they are nulled next, or both records would delete
    // the same memory.
    static_cast<DialogDescFields&>(*this) = from;
    children = nullptr;
    extra = nullptr;
    if (from.children)
        children = copy_children(from.children, from.child_count);
    if (from.extra)
        extra = new DialogDescExtra(*from.extra);
}

bool DialogDesc::read_from(Filetxt& reader)
{
    return read_from(reader, dialog_res_sets);
}

bool DialogDesc::read_from(Filetxt& reader, DialogResSets& sets)
{
    destroy();
    init_defaults();
    return DialogDescReader(reader, sets).read(*this);
}

void DialogDesc::add_child(const char* pooled_name)
{
    if (!pooled_name)
        return;
    // Grown one at a time: lists are short and read once.
    const char** list = copy_children(children ? children : &pooled_name, child_count + 1);
    // For an existing list, the copy took the old null end along as its last entry; the new name
    // replaces it, and copy_children has put a fresh null behind it.
    list[child_count] = pooled_name;
    delete[] children;
    children = list;
    ++child_count;
}

DialogDescExtra& DialogDesc::make_extra()
{
    if (!extra)
        extra = new DialogDescExtra;
    return *extra;
}

// Orders by address, not spelling. Comparing instead of subtracting avoids squeezing a
// pointer-sized difference into an int.
int DialogDesc::compare_names(const void* a, const void* b)
{
    const DialogDesc* da = *static_cast<DialogDesc* const*>(a);
    const DialogDesc* db = *static_cast<DialogDesc* const*>(b);
    const auto pa = reinterpret_cast<uintptr_t>(da->name);
    const auto pb = reinterpret_cast<uintptr_t>(db->name);
    return pa > pb ? -1 : (pa < pb ? 1 : 0);
}
