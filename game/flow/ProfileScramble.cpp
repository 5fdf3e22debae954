/*
 * Scrambles a zero-terminated text in place with a key word and turns it back. A forward pass
 * mixes each byte with the key and the byte before it, then a backward pass mixes in the byte
 * after; unscrambling undoes the two passes in the opposite order. Scrambling writes no zero byte,
 * so strlen finds the same length both ways.
 */
#include "flow/Profile.h"

#include <cstring>

namespace {

using namespace ProfileFormat;

// A short text folds the whole key word onto its few places, so that every
// letter of the key still counts.
uint8_t key_byte(const char* key, size_t key_len, size_t len, size_t i)
{
    // The key's terminator takes a turn too: with a key of 3 letters, place 3 gets 0 and place 4
    // starts again at the first letter.
    if (len >= key_len)
        return static_cast<uint8_t>(key[i % (key_len + 1)]);
    uint8_t sum = 0;
    // For 2 places and 5 letters, place 0 sums letters 0, 2 and 4, place 1 letters 1 and 3.
    for (size_t j = 0; i + j * len < key_len; ++j)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(key[i + j * len]) +
                                   key_step * (j % key_cycle));
    return sum;
}

uint8_t chain(const uint8_t* t, size_t i)
{
    return i == 0 ? 0 : static_cast<uint8_t>(static_cast<uint8_t>(t[i - 1] + addend1) ^ mask2);
}

} // namespace

void profile_scramble(char* text, const char* key)
{
    uint8_t* t = reinterpret_cast<uint8_t*>(text);
    const size_t len = std::strlen(text);
    const size_t key_len = std::strlen(key);
    for (size_t i = 0; i < len; ++i) {
        const uint8_t k = key_byte(key, key_len, len, i);
        const uint8_t c = chain(t, i);
        uint8_t v = static_cast<uint8_t>((t[i] ^ mask1) + k + c);
        // The result a zero byte would have given; the text holds none, so unscrambling can tell
        // this case apart.
        if (v == 0)
            v = static_cast<uint8_t>(mask1 + k + c);
        t[i] = v;
    }
    for (size_t i = len >= 2 ? len - 1 : 0; i-- > 0;) {
        uint8_t v = static_cast<uint8_t>((t[i] ^ t[i + 1]) + addend2);
        if (v == 0)
            v = static_cast<uint8_t>(t[i + 1] + addend2);
        t[i] = v;
    }
}

void profile_unscramble(char* text, const char* key)
{
    uint8_t* t = reinterpret_cast<uint8_t*>(text);
    const size_t len = std::strlen(text);
    const size_t key_len = std::strlen(key);
    for (size_t i = 0; i + 1 < len; ++i) {
        const uint8_t next = t[i + 1];
        if (t[i] == static_cast<uint8_t>(next + addend2))
            t[i] = static_cast<uint8_t>(next ^ static_cast<uint8_t>(256 - addend2));
        else
            t[i] = static_cast<uint8_t>(static_cast<uint8_t>(t[i] - addend2) ^ next);
    }
    // Last byte first, because chain needs the byte before it still scrambled.
    for (size_t i = len; i-- > 0;) {
        const uint8_t k = key_byte(key, key_len, len, i);
        const uint8_t c = chain(t, i);
        const uint8_t z = static_cast<uint8_t>(mask1 + k + c);
        if (t[i] == z)
            t[i] = static_cast<uint8_t>(static_cast<uint8_t>(0 - k - c) ^ mask1);
        else
            t[i] = static_cast<uint8_t>(static_cast<uint8_t>(t[i] - k - c) ^ mask1);
    }
}
