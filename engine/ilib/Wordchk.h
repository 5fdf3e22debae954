// A list of words read from a text file into a radix tree (each node holds
// a run of characters), to count the listed words that occur in a text and
// mask them, and control characters, with "*". Words and texts are compared
// in lower case through the code-page layer; the tree itself works on bytes.
//
// While words are added each node has room for 255 children in a Mem block;
// once the list is loaded the tree is compacted into the string store, each
// node holding exactly its children.
#pragma once

#include "ilib/StringBlocks.h"

#include <cstdint>

class Wordchk
{
public:
    static constexpr int32_t line_max = 500;
    static constexpr int32_t max_children = 255;

    // The children form a dense range by the first byte of their labels:
    // entry i starts with (first byte of entry 0) + i, or is null.
    struct Node
    {
        const char* label; // a run of bytes inside a stored word
        int16_t label_length;
        uint8_t word_end; // the bytes from the root to here form a word
        uint8_t child_count;

        Node** children() { return reinterpret_cast<Node**>(this + 1); }
        Node* const* children() const { return reinterpret_cast<Node* const*>(this + 1); }
    };

    Node* root = nullptr;
    StringBlocks strings;
    int32_t state = 0; // 0 adding, 1 compacting, 2 compacted into strings
    uint8_t allow_control = 0;

    Wordchk() = default;
    ~Wordchk();
    Wordchk(const Wordchk&) = delete;
    Wordchk& operator=(const Wordchk&) = delete;

    // Reads one word a line (at most 500 characters); a missing file is
    // fatal. With allow_control clear, check also hits characters below 32.
    void load(const char* name, int allow_control);
    void unload();
    // True when a listed word is a prefix of text (already in lower case);
    // end gets the byte index of that word's last character. The shortest
    // such word is found.
    bool find(const char* text, int32_t* end) const;
    // The number of hits in text; with mask set every hit is overwritten
    // with "*", without it the count stops at the first word.
    int32_t check(char* text, int mask);

private:
    void add_word(const char* word, int32_t length);
    Node* new_node(const char* label, int32_t length, uint8_t word_end, int32_t capacity);
    void free_nodes(Node* node);
    Node* compact(Node* node);
    static Node* child_for(const Node* node, uint8_t c);
    static void add_child(Node* node, Node* child);
};
