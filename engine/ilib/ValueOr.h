// What a read gives of what a look-up found, or the read type's zero when the
// look-up found nothing: the answer of every "field of entry n" read. The
// read is a function, so that a member of a packed record is read in place.
#pragma once

template <class P, class Read> auto value_or_zero(const P* p, Read read)
{
    using T = decltype(read(*p));
    return p ? read(*p) : T{};
}
