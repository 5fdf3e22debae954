/*
 * Reads two model tables, one with scale, translation and rotation per bone, the other with
 * texture names per model material, and stores both in caches. The records have 32-bit pointer
 * slots that stay 0; the real pointers are kept beside them by record number, in bones_ and
 * names_. Parsing and cache reading therefore both have to fill these lists, and the accessors
 * check the record and the list before using them. Texture names can also be extended after
 * loading, from a user's text.
 */
#include "tables/UnitModelTables.h"

#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"

#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <cstring>

BoneScaleRes bone_scale_res;
ModelTextureRes model_texture_res;

// Gives the 1-based place of the name in the list, so the order of the list is part of the result:
// "BIP01 L HAND" gives 3. Null or an unknown name gives 0.
uint32_t attach_bone_code(const char* name)
{
    static const char* const bones[] = {"bip01 Head",   "bip01 R Hand", "bip01 L Hand",
                                        "bip01 Pelvis", "bip01 spine1", "bip01"};
    for (uint32_t i = 0; name && i < 6; ++i)
        if (Misc::compare_nocase(name, bones[i]) == 0)
            return i + 1;
    return 0;
}

// ---- "bonescale"

void BoneScaleRes::unload()
{
    RecordTable::unload();
    // These pointers refer to blocks of the unloaded records, so they must not outlive them.
    bones_.clear();
}

namespace {

void read_three(ObjectRes& table, Filetxt& text, const char* keyword, float* v)
{
    table.expect(text, keyword);
    for (int i = 0; i < 3; ++i)
        table.read_float(text, &v[i]);
}

} // namespace

void BoneScaleRes::parse_row(Filetxt& text, BoneScaleRow& r)
{
    expect(text, "BONESCALEVERSION");
    read_int_plain(text);
    expect(text, "Code");
    read_string(text, r.head.name, name_size);
    const int32_t n = read_bounded_count(text, "BoneCount", max_bones);
    void* where = nullptr;
    // An entry takes 40 bytes, one int and nine floats: 4 + 9 * 4. The cache uses the same size,
    // so the layout cannot change on one side alone.
    auto* bones = static_cast<BoneScaleEntry*>(alloc_block(&where, n * 40));
    std::memset(bones, 0, static_cast<size_t>(n) * 40);
    for (int32_t i = 0; i < n; ++i) {
        expect(text, "BoneId");
        read_int(text, &bones[i].bone_id);
        read_three(*this, text, "BoneScale", bones[i].scale);
        read_three(*this, text, "BoneTranslate", bones[i].translate);
        read_three(*this, text, "BoneRotate", bones[i].rotate);
    }
    r.bone_count = static_cast<uint32_t>(n);
    r.bones = 0;
    // The record's own slot is too narrow for a pointer on 64-bit platforms, so the address is
    // kept in this list.
    words_of(bones_, r.head.number) = bones;
}

bool BoneScaleRes::io_row(File& file, BoneScaleRow& r, bool writing)
{
    if (writing) {
        BoneScaleRow image = r;
        image.bones = 0;
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_array(file, words_of(bones_, r.head.number),
                                      static_cast<int32_t>(r.bone_count), 40);
    }
    // The count is checked before it sizes the array read. As it is unsigned, a stored -1 reads as
    // 4294967295 and is refused as well.
    if (!SaveBlock::read_exact(file, &r, sizeof r) || r.bone_count > uint32_t(max_bones))
        return false;
    r.bones = 0;
    void* bones = nullptr;
    if (!SaveBlock::read_array(*this, file, &bones, static_cast<int32_t>(r.bone_count), 40))
        return false;
    // A null block is accepted for a record without bones, but not for one that announces some.
    if (r.bone_count > 0 && !bones)
        return false;
    words_of(bones_, r.head.number) = static_cast<BoneScaleEntry*>(bones);
    return true;
}

// Copies entry i, counted from 0, of record n into the caller's struct and returns that struct. On
// null the destination is left unwritten.
BoneScaleEntry* BoneScaleRes::bone_entry(int32_t n, int32_t i, BoneScaleEntry* destination) const
{
    const BoneScaleRow* r = row(n);
    if (!r || i < 0 || static_cast<uint32_t>(i) >= r->bone_count ||
        static_cast<size_t>(n) >= bones_.size() || !bones_[static_cast<size_t>(n)])
        return nullptr;
    std::memcpy(destination, &bones_[static_cast<size_t>(n)][i], sizeof *destination);
    return destination;
}

// ---- "modeltexture"

void ModelTextureRes::unload()
{
    RecordTable::unload();
    names_.clear();
}

namespace {

// m texture names, each one token of at most 127 characters.
void read_names(ObjectRes& table, Filetxt& text, const char** names, int32_t m)
{
    char name[128];
    for (int32_t j = 0; j < m; ++j) {
        // The limit of 127 leaves the last byte of the buffer for the NUL.
        table.read_string(text, name, 127);
        if (names)
            names[j] = ObjectRes::intern_name2(name);
    }
}

} // namespace

void ModelTextureRes::parse_row(Filetxt& text, ModelTextureRow& r)
{
    expect(text, "MODELTEXTUREVERSION");
    read_int_plain(text);
    expect(text, "Code");
    read_string(text, r.head.name, name_size);
    expect(text, "MaterialCount");
    const int32_t n = read_int_plain(text);
    // A record holds four materials.
    if (n < 0 || n > ModelTextureRow::max_materials)
        report("Exceed %d materials in a model texture.", ModelTextureRow::max_materials);
    r.material_count = n;
    Names& names = words_of(names_, r.head.number);
    // Clearing the slots first leaves null for the materials this record does not use.
    names = {};
    for (int32_t i = 0; i < n; ++i) {
        ModelTextureMaterial& m = r.materials[i];
        expect(text, "MaterialIndex");
        read_int(text, &m.index);
        const int32_t k = read_bounded_count(text, "TextureCount", 32767);
        void* where = nullptr;
        names[i] = static_cast<const char**>(
            alloc_block(&where, k * static_cast<int32_t>(sizeof(const char*))));
        read_names(*this, text, names[i], k);
        m.texture_count = k;
        m.names = 0;
    }
}

// The cache holds the record and then one name list per material, in material order. The lists
// have no heading of their own, so reading takes their lengths from the record.
bool ModelTextureRes::io_row(File& file, ModelTextureRow& r, bool writing)
{
    if (writing) {
        ModelTextureRow image = r;
        for (ModelTextureMaterial& m : image.materials)
            m.names = 0;
        if (!SaveBlock::write(file, &image, sizeof image))
            return false;
        const Names& names = words_of(names_, r.head.number);
        for (int32_t i = 0; i < r.material_count; ++i)
            if (!SaveBlock::write_int_array(file, names[i], r.materials[i].texture_count))
                return false;
        return true;
    }
    // The count must be checked here, since the loop below indexes the fixed arrays of four
    // materials with it.
    if (!SaveBlock::read_exact(file, &r, sizeof r) || r.material_count < 0 ||
        r.material_count > ModelTextureRow::max_materials)
        return false;
    Names& names = words_of(names_, r.head.number);
    names = {};
    for (int32_t i = 0; i < r.material_count; ++i) {
        r.materials[i].names = 0;
        const char** list = nullptr;
        if (!SaveBlock::read_int_array(*this, file, &list, r.materials[i].texture_count))
            return false;
        names[i] = list;
    }
    return true;
}

// Returns the name list alone; its length is the material's texture_count in the record. Here m is
// the place within the record, not the material's index value.
const char* const* ModelTextureRes::texture_names(int32_t n, int m) const
{
    const ModelTextureRow* r = row(n);
    if (!r || m < 0 || m >= r->material_count || static_cast<size_t>(n) >= names_.size())
        return nullptr;
    return names_[static_cast<size_t>(n)][m];
}

// Reads one definition from a user's text. An unknown code becomes a new record; for a known one
// the names are added behind those its materials already have.
void ModelTextureRes::add_user_rows(Filetxt& text)
{
    expect(text, "MODELTEXTUREVERSION");
    read_int_plain(text);
    expect(text, "Code");
    char code[name_size + 1];
    read_string(text, code, name_size);
    const int32_t n = find(code);
    if (n == 0) {
        // The version and code have been read already, so the text goes back to its start for
        // parse_row to see the whole row.
        text.rewind();
        append_parsed(text, 1, 1);
        return;
    }
    expect(text, "MaterialCount");
    const int32_t materials = read_int_plain(text);
    for (int32_t i = 0; i < materials; ++i) {
        expect(text, "MaterialIndex");
        const int32_t k = read_int_plain(text);
        ModelTextureRow& r = *row(n);
        int slot = -1;
        // The file names a material by its index value, which need not be its place in the record,
        // so the slot is searched for.
        for (int j = 0; j < r.material_count; ++j)
            if (r.materials[j].index == k)
                slot = j;
        const int32_t m = read_bounded_count(text, "TextureCount", 32767);
        if (m == 0)
            continue;
        if (slot < 0) {
            // A material is never added: its names are read and dropped.
            read_names(*this, text, nullptr, m);
            continue;
        }
        ModelTextureMaterial& mat = r.materials[slot];
        // The sum is taken in 64 bits, so the test itself cannot overflow; 32767 is the same limit
        // parse_row sets for one list.
        if (int64_t(mat.texture_count) + m > 32767)
            report("%d is not in range between 0 and %d.", mat.texture_count + m, 32767);
        // A reference is needed, because growing the block can change its address and the new one
        // must land in names_.
        const char**& list = words_of(names_, n)[slot];
        void* where = list;
        list = static_cast<const char**>(alloc_block_keep(
            &where, (mat.texture_count + m) * static_cast<int32_t>(sizeof(const char*))));
        // New names start after the old ones: with 3 present and 2 more, the block grows to 5 and
        // places 3 and 4 are filled. The count is raised last, as it serves as the offset here.
        read_names(*this, text, list + mat.texture_count, m);
        mat.texture_count += m;
    }
}
