// A global list of the grounds (pathways, pools, their tile objects): a
// PtrArray of T by stable number, saved as a slot count, per slot 0 or 1
// and the object's record, then the free list. A load reads every record
// into new objects first and changes the list only when the whole image
// passed.
//
// T has a zeroing constructor, destroy (), take_number (n), and save /
// load (file) of its record. Tile objects also give list_number (), owner
// () and put_unbuilt (); rasters forget_tiles () and their layers.
#pragma once

#include "ilib/File.h"
#include "ilib/PtrArray.h"
#include "savegame/SaveLists.h"

#include <cstdint>
#include <memory>
#include <vector>

template <class T> class GroundList : public PtrArray
{
public:
    GroundList(int32_t grow_step, uint32_t reuse_delay) : PtrArray(grow_step, reuse_delay, kind())
    {}

    T* get(int32_t n) const { return get_as<T>(n); }

    // Destroys the object in slot n, if any, and frees the slot.
    void remove(int32_t n)
    {
        if (get(n))
            PtrArray::remove(n);
    }
    // Every object from the highest number down, then the list emptied.
    void clear()
    {
        for (int32_t n = count(); n >= 1; --n)
            remove(n);
        PtrArray::free();
    }
    // A new object, initialised with the arguments; its number.
    template <class... A> int32_t add_init(A... a)
    {
        const int32_t n = PtrArray::add_new();
        if (T* t = get(n))
            t->init(a...);
        return n;
    }

    int save(File& file) const
    {
        if (!file.write_int(count()))
            return 0;
        for (int32_t n = 1; n <= count(); ++n) {
            const T* o = get(n);
            if (!file.write_int(o ? 1 : 0) || (o && !o->save(file)))
                return 0;
        }
        return save_free_list(file);
    }

protected:
    using Read = std::vector<std::unique_ptr<T>>;

    // Slots read: 0, or 1 and a record; then a free list whose entries name
    // empty slots of those read. The file stands at the free list after it.
    static bool read_slots(File& file, Read& read)
    {
        int32_t count = 0;
        if (!save_lists::read_count(file, count, 4))
            return false;
        for (int32_t n = 1; n <= count; ++n) {
            int32_t marker = 0;
            if (!save_lists::read_int(file, marker) || (marker != 0 && marker != 1))
                return false;
            if (marker == 0) {
                read.emplace_back();
                continue;
            }
            auto o = std::make_unique<T>();
            if (!o->load(file))
                return false;
            read.push_back(std::move(o));
        }
        const int32_t pos = file.tell();
        int32_t n = 0;
        if (!save_lists::read_count(file, n, int32_t(sizeof(DynarrbFreeEntry))))
            return false;
        std::vector<DynarrbFreeEntry> entries(static_cast<size_t>(n));
        if (n > 0 && !file.read(entries.data(), n * int32_t(sizeof(DynarrbFreeEntry))))
            return false;
        for (const DynarrbFreeEntry& e : entries)
            if (e.index < 1 || e.index > int32_t(read.size()) || read[size_t(e.index - 1)])
                return false;
        return file.seek(pos, 0) == pos;
    }

    // The slots read put into the emptied list under their saved numbers.
    int install(File& file, Read& read)
    {
        PtrArray::free();
        for (size_t i = 0; i < read.size(); ++i) {
            if (!read[i]) {
                add_blank(1);
                continue;
            }
            T* o = read[i].release();
            void* p = o;
            static_cast<Dynarr&>(*this).add(&p);
            o->take_number(static_cast<int32_t>(i + 1));
        }
        return load_free_list(file);
    }

    // Tile objects: the old ones forgotten, not destroyed (their items went
    // with the old item list); a loaded one is out of the scene.
    int load_tiles(File& file)
    {
        Read read;
        if (!read_slots(file, read))
            return 0;
        for (size_t i = 0; i < read.size(); ++i)
            if (read[i] && read[i]->list_number() != int32_t(i + 1))
                return 0;
        for (int32_t n = count(); n >= 1; --n)
            if (T* t = get(n))
                *t = T{};
        for (auto& t : read)
            if (t)
                t->put_unbuilt();
        return install(file, read);
    }

    // Rasters: every layer entry names a live tile object of that raster,
    // or of none (a raster off any floor, a layout's pool, binds none), and
    // no object stands in two entries. The old rasters' tile objects belong
    // to the loaded tile list now, and refused records go without deleting
    // the objects they name.
    template <class Tiles> int load_rasters(File& file, const Tiles& tile_list)
    {
        Read read;
        struct Forget
        {
            Read& read;
            ~Forget()
            {
                for (auto& p : read)
                    if (p)
                        p->forget_tiles();
            }
        } forget{read};
        if (!read_slots(file, read))
            return 0;
        std::vector<bool> named(static_cast<size_t>(tile_list.count()) + 1);
        for (size_t i = 0; i < read.size(); ++i) {
            if (!read[i])
                continue;
            const T& p = *read[i];
            if (p.number != int32_t(i + 1))
                return 0;
            for (const std::vector<int32_t>* layer : {&p.tiles, &p.preview})
                for (int32_t t : *layer) {
                    if (!t)
                        continue;
                    const auto* m = tile_list.get(t);
                    if (!m || (m->owner() != p.number && m->owner() != 0) ||
                        named[static_cast<size_t>(t)])
                        return 0;
                    named[static_cast<size_t>(t)] = true;
                }
        }
        for (int32_t n = count(); n >= 1; --n)
            if (T* p = get(n))
                p->forget_tiles();
        return install(file, read);
    }

private:
    static Kind kind()
    {
        return Kind{[]() -> void* { return new T(); },
                    [](void* o) {
                        auto* t = static_cast<T*>(o);
                        t->destroy();
                        delete t;
                    },
                    [](void* o, int32_t n) { static_cast<T*>(o)->take_number(n); }};
    }
};
