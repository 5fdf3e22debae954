/*
 * Builds a tree of lower-case words from a file and uses it to find and mask them in a text. load
 * adds the words one by one through add_word, then has compact rebuild the tree inside the string
 * store. state tells new_node where to take memory from and unload how to give it back, so it must
 * change in step with the tree. check lowers a copy of the text and calls find at each character,
 * writing its marks into the original.
 */
#include "ilib/Wordchk.h"

#include "ilib/Filetxt.h"
#include "ilib/Mem.h"
#include "ilib/TextIter.h"

#include <cstring>
#include <vector>

namespace {

size_t node_size(int32_t capacity)
{
    // The child pointers follow the node directly, where Node::children looks for them.
    return sizeof(Wordchk::Node) + static_cast<size_t>(capacity) * sizeof(Wordchk::Node*);
}

inline uint8_t first_byte(const Wordchk::Node* n)
{
    return static_cast<uint8_t>(n->label[0]);
}

} // namespace

Wordchk::~Wordchk()
{
    unload();
}

// The label is not copied, so it has to lie in strings or otherwise outlive the node.
Wordchk::Node* Wordchk::new_node(const char* label, int32_t length, uint8_t word_end,
                                 int32_t capacity)
{
    size_t size = node_size(capacity);
    void* block;
    if (state == 0) {
        block = MEM_GET_CLEAR(static_cast<uint32_t>(size));
    } else {
        // The store packs strings back to back: take room to align the node.
        constexpr size_t align = alignof(Node);
        char* p = strings.store(nullptr, static_cast<int32_t>(size + align - 1));
        // Rounds up to the next multiple of align: with 8, address 4099 becomes (4099 + 7) & ~7 =
        // 4104. The extra align - 1 bytes asked for cover the shift.
        uintptr_t a = (reinterpret_cast<uintptr_t>(p) + align - 1) & ~(uintptr_t{align} - 1);
        block = reinterpret_cast<void*>(a);
    }
    Node* n = static_cast<Node*>(block);
    n->label = label;
    n->label_length = static_cast<int16_t>(length);
    n->word_end = word_end;
    n->child_count = 0;
    return n;
}

// With children starting with b, c and e the range has 4 entries: 'e' is at index 3, and 'd' finds
// the null at index 2.
Wordchk::Node* Wordchk::child_for(const Node* node, uint8_t c)
{
    int32_t n = node->child_count;
    if (n == 0)
        return nullptr;
    int32_t f = first_byte(node->children()[0]);
    if (c < f || c - f >= n)
        return nullptr;
    return node->children()[c - f];
}

// Needs a node with full capacity and no child yet for that first byte. Words hold no zero byte,
// so first bytes lie in 1 to 255 and the range fits both max_children and the 8-bit count.
void Wordchk::add_child(Node* node, Node* child)
{
    Node** ch = node->children();
    int32_t n = node->child_count;
    int32_t c = first_byte(child);
    if (n == 0) {
        ch[0] = child;
        node->child_count = 1;
        return;
    }
    int32_t f = first_byte(ch[0]);
    if (c < f) {
        // Adding b before d and e shifts those two by 2, clears index 1 for the missing c and
        // makes the count 4.
        int32_t shift = f - c;
        std::memmove(ch + shift, ch, static_cast<size_t>(n) * sizeof(Node*));
        for (int32_t i = 1; i < shift; ++i)
            ch[i] = nullptr;
        ch[0] = child;
        node->child_count = static_cast<uint8_t>(n + shift);
    } else if (c - f < n) {
        ch[c - f] = child;
    } else {
        // Slots past the count can still hold pointers moved away by a split, so the gap has to be
        // cleared.
        for (int32_t i = n; i < c - f; ++i)
            ch[i] = nullptr;
        ch[c - f] = child;
        node->child_count = static_cast<uint8_t>(c - f + 1);
    }
}

// Walks down while whole labels match. After "cat", adding "car" matches 2 bytes: the node becomes
// "ca", no longer a word, with children "r" and "t" and a null between them. A word with no first
// byte in common leaves the root with an empty label. Adding a word twice changes nothing.
void Wordchk::add_word(const char* word, int32_t length)
{
    if (length <= 0)
        return;
    if (!root) {
        root = new_node(strings.store(word, length), length, 1, max_children);
        return;
    }
    Node* node = root;
    for (;;) {
        int32_t common = 0;
        while (common < length && common < node->label_length &&
               word[common] == node->label[common])
            ++common;
        if (common == node->label_length) {
            if (common == length) {
                node->word_end = 1;
                return;
            }
            word += common;
            length -= common;
            Node* child = child_for(node, static_cast<uint8_t>(word[0]));
            if (child) {
                node = child;
                continue;
            }
            add_child(node, new_node(strings.store(word, length), length, 1, max_children));
            return;
        }
        // Split: the unmatched rest of the label moves to a new node with
        // the word end and all the children.
        Node* rest = new_node(node->label + common, node->label_length - common, node->word_end,
                              max_children);
        rest->child_count = node->child_count;
        std::memcpy(rest->children(), node->children(), node->child_count * sizeof(Node*));
        // The node is changed in place, so its parent's pointer stays right. Its old word end and
        // children must already be in rest.
        node->label_length = static_cast<int16_t>(common);
        node->word_end = 0;
        node->child_count = 1;
        node->children()[0] = rest;
        if (common == length)
            node->word_end = 1;
        else
            add_child(node, new_node(strings.store(word + common, length - common), length - common,
                                     1, max_children));
        return;
    }
}

// For the adding state only, when each node is a Mem block of its own.
void Wordchk::free_nodes(Node* node)
{
    for (int32_t i = 0; i < node->child_count; ++i)
        if (node->children()[i])
            free_nodes(node->children()[i]);
    MEM_DEL(node);
}

// The old node goes only after its child list is copied; the copy then points at old children
// until each is compacted in turn. Labels are kept, as they already lie in the store.
Wordchk::Node* Wordchk::compact(Node* node)
{
    int32_t n = node->child_count;
    Node* copy = new_node(node->label, node->label_length, node->word_end, n);
    copy->child_count = static_cast<uint8_t>(n);
    std::memcpy(copy->children(), node->children(), static_cast<size_t>(n) * sizeof(Node*));
    if (state <= 1)
        MEM_DEL(node);
    for (int32_t i = 0; i < n; ++i)
        if (copy->children()[i])
            copy->children()[i] = compact(copy->children()[i]);
    return copy;
}

void Wordchk::load(const char* name, int allow)
{
    unload();
    allow_control = allow ? 1 : 0;
    Filetxt file;
    file.open(name);
    char line[line_max + 1];
    while (file.cursor && *file.cursor != Filetxt::end_mark) {
        file.read_line(line, line_max);
        if (!line[0])
            continue;
        TextIter(line).to_lower();
        add_word(line, static_cast<int32_t>(std::strlen(line)));
    }
    file.free();
    // Makes new_node allocate from the store. The compacted nodes have no spare slots, so no word
    // may be added from here on.
    state = 1;
    if (root)
        root = compact(root);
    state = 2;
}

void Wordchk::unload()
{
    if (state == 0 && root)
        free_nodes(root);
    root = nullptr;
    // Frees the words and, once compacted, the nodes as well.
    strings.free();
    state = 0;
}

// Returns at the first word end on the path: with "cat" and "category" listed, "category" gives
// end 2.
bool Wordchk::find(const char* text, int32_t* end) const
{
    if (!text)
        return false;
    const Node* node = root;
    int32_t pos = 0;
    while (node) {
        // A mismatch, the terminator included, ends the walk.
        for (int32_t i = 0; i < node->label_length; ++i)
            if (text[pos + i] != node->label[i])
                return false;
        pos += node->label_length;
        if (node->word_end) {
            if (end)
                *end = pos - 1;
            return true;
        }
        // At the end of the text this looks up byte 0, which lies below every label's first byte,
        // so the walk stops there.
        node = child_for(node, static_cast<uint8_t>(text[pos]));
    }
    return false;
}

// Words are hit anywhere, also inside longer ones. Without mask each of the two loops stops at its
// first hit, so the result is at most 2.
int32_t Wordchk::check(char* text, int mask)
{
    if (!text)
        return 0;
    TextIter source(text);
    size_t size = static_cast<size_t>(source.byte_size());
    std::vector<char> copy(size + 2, 0);
    std::memcpy(copy.data(), text, size);
    // Offsets in the copy are used on text below, so lowering must leave each character at its
    // byte position.
    TextIter(copy.data()).to_lower();

    int32_t hits = 0;
    if (!allow_control) {
        for (TextIter c(copy.data()); c.current(); c.advance()) {
            if (c.current() >= 32)
                continue;
            ++hits;
            if (!mask)
                break;
            text[c.ptr() - copy.data()] = '*';
        }
    }
    // Searching the unmasked copy lets overlapping words both count: "abc" and "bcd" in "abcd"
    // give 2 hits and "****".
    for (TextIter c(copy.data()); c.current(); c.advance()) {
        int32_t end = 0;
        if (!find(c.ptr(), &end))
            continue;
        ++hits;
        if (!mask)
            break;
        std::memset(text + (c.ptr() - copy.data()), '*', static_cast<size_t>(end) + 1);
    }
    return hits;
}
