/*
 * Opens the particle script archive, lists its entries in an array and compiles a script only when
 * get_system, or find with compile set, asks for it. The templates belong to the array:
 * purge_unused deletes idle ones, after which get_system builds them anew, and free deletes the
 * rest.
 */
#include "enfx/PEmiRes.h"

#include "enfx/ParticleTemplate.h"

#include "ilib/Mem.h"
#include "win32/Dir.h"

#include <cctype>
#include <cstring>
#include <string>

PEmiRes pemi_res;

void PEmiRes::init()
{
    free();
    load();
    // Set even when no archive was opened; free does nothing without it.
    initialised = 1;
}

void PEmiRes::load()
{
    // A pack without particle scripts has no archive.
    if (!plat::file_exists(file_name))
        return;
    auto a = std::make_unique<Reslx>();
    if (!a->open(file_name, 0, 0))
        return;
    archive = std::move(a);
    count = archive->count;
    if (count < 1) {
        count = 0;
        return;
    }
    // The block is cleared, so templates start as null and a name cut to 33 characters still ends
    // in a zero.
    entries = static_cast<PEmiResEntry*>(
        MEM_GET_CLEAR(Mem::array_bytes(count, sizeof(PEmiResEntry), __FILE__, __LINE__)));
    for (int32_t i = 1; i <= count; ++i) {
        PEmiResEntry& e = entries[i - 1];
        e.id = static_cast<int16_t>(i);
        if (const ReslxEntry* r = archive->get_entry(i))
            std::strncpy(e.name, r->name, sizeof e.name - 1);
    }
}

void PEmiRes::free()
{
    if (!initialised)
        return;
    // Templates go before the array that holds their only pointers here.
    for (int32_t i = 0; i < count; ++i) {
        delete entries[i].system;
        entries[i].system = nullptr;
    }
    count = 0;
    if (entries)
        MEM_DEL(entries);
    entries = nullptr;
    if (archive)
        archive->close();
    archive.reset();
    initialised = 0;
}

int32_t PEmiRes::find(const char* name, bool compile)
{
    if (!archive || !name)
        return 0;
    // Entry names are upper case; the caller's text stays as it was.
    char key[sizeof(PEmiResEntry::name)];
    const size_t n = std::strlen(name);
    // Names of 34 characters or more cannot fit with their terminator and count as not found.
    if (n >= sizeof key)
        return 0;
    for (size_t i = 0; i <= n; ++i)
        key[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    const int32_t number = archive->find(key);
    if (number > 0 && compile)
        get_system(number);
    return number;
}

bool PEmiRes::get_system(int32_t number)
{
    PEmiResEntry* e = entry(number);
    if (!e)
        return false;
    if (e->system)
        return true;
    auto* t = new ParticleEmitter();
    // Stored before compiling, so a script that fails is not compiled again on the next call,
    // which then answers true.
    e->system = t;
    t->init();
    t->id = e->id;
    const uint8_t* data = archive ? archive->read_entry(number) : nullptr;
    const int32_t size = archive ? archive->size_of(number) : 0;
    // The compiler reads a terminated text.
    const std::string text = data && size > 0
                                 ? std::string(reinterpret_cast<const char*>(data), size_t(size))
                                 : std::string();
    return t->compile(text.c_str());
}

void PEmiRes::purge_unused()
{
    for (int32_t i = 0; i < count; ++i) {
        ParticleEmitter* t = entries[i].system;
        if (!t || !t->owns_sequences || t->users > 0)
            continue;
        // With a countdown of 2, two calls bring it to 0 and the third deletes the template.
        if (t->idle_countdown > 0) {
            --t->idle_countdown;
            continue;
        }
        delete t;
        entries[i].system = nullptr;
    }
}
