// A list of owned objects by stable 1-based number (0 = none): a Dynarrb of
// object pointers in which a null slot is a free or removed entry. Every
// global list of game objects is one; objects refer to each other by these
// numbers. The list's owner says how an object is made and destroyed; passes
// over a list visit 1..count (or count down to 1) and skip null slots.
#pragma once

#include "ilib/Dynarrb.h"

#include <cstdint>

class PtrArray : public Dynarrb
{
public:
    // How the list's objects are made and destroyed.
    struct Kind
    {
        void* (*create)();                                // a new object
        void (*destroy)(void* object);                    // destroys and frees it
        void (*set_number)(void* object, int32_t number); // stores its list number; may be null
    };

    // Objects made with new and deleted with delete, keeping their number in `number`.
    template <class T> static Kind kind_of()
    {
        return Kind{[]() -> void* { return new T(); },
                    [](void* object) { delete static_cast<T*>(object); },
                    [](void* object, int32_t number) { static_cast<T*>(object)->number = number; }};
    }

    PtrArray(int32_t grow_step, uint32_t reuse_delay, const Kind& kind,
             int32_t initial_capacity = 0);
    ~PtrArray();

    // The object in slot n, or null when n is outside 1..count or the slot is free.
    void* get(int32_t n) const;
    template <class T> T* get_as(int32_t n) const { return static_cast<T*>(get(n)); }

    // Makes an object, stores it in a slot, gives it its number and returns that number
    // (0 when the object could not be made).
    int32_t add_new();
    // Destroys the object in slot n and frees the slot; a free slot is left alone (it is
    // queued already).
    void remove(int32_t n);
    // Destroys every object from the highest number down, then empties the list.
    void free();

private:
    Kind kind_;
};
