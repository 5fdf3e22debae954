/*
 * Holds numbered texts that either point into one loaded image or are separately owned copies of
 * added texts. Loading copies the file into the image and parses it into records; adding appends
 * an owned record, and the export writes both sorts in the same form. Since loaded records point
 * into the image, it may change only after they have been cleared. Run init before loading
 * directly if texts are to be added later, because add runs init itself, which empties the store,
 * while loaded_ is 0.
 */
#include "dialog/DialogTextExport.h"

#include "ilib/File.h"
#include "ilib/Filemem.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void DlgRes::init(const char* path)
{
    free();
    records_.reserve(initial_records);
    if (path)
        load(path);
    loaded_ = 1;
}

void DlgRes::free()
{
    // Only added texts were allocated one by one; the others go with the image.
    for (Record& r : records_) {
        if (r.owned)
            delete[] r.text;
    }
    records_.clear();
    records_.shrink_to_fit();
    image_.clear();
    image_.shrink_to_fit();
    loaded_ = 0;
}

void DlgRes::load(const char* path)
{
    Filemem file;
    file.load(path, 1, 0);
    // The image is copied, so the records outlive this local file object.
    load_memory(file.start, file.bytes);
}

void DlgRes::load_memory(const void* image, int32_t size)
{
    for (Record& r : records_) {
        if (r.owned)
            delete[] r.text;
    }
    records_.clear();
    const char* bytes = static_cast<const char*>(image);
    // A null image or a size of 0 or less gives an empty image, and so no records.
    image_.assign(bytes, bytes + (image && size > 0 ? size : 0));
    parse();
    records_.shrink_to_fit();
}

void DlgRes::parse()
{
    const char* p = image_.data();
    const char* end = p + image_.size();
    // A text: past line ends and "~", up to the next "~" or the end.
    auto take_text = [&](const char*& text, int32_t& length) {
        while (p < end && (*p == '\r' || *p == '\n' || *p == '~'))
            ++p;
        // The text is not terminated by a zero, so its length has to be used; a line end just
        // before the "~" belongs to it.
        text = p;
        while (p < end && *p != '~')
            ++p;
        length = int32_t(p - text);
        if (p < end)
            ++p;
    };
    while (p < end) {
        if (*p != '[') {
            ++p;
            continue;
        }
        // "[" digits letter "]"; anything else is passed over.
        const char* q = p + 1;
        int32_t id = 0;
        const char* digits = q;
        // Nine digits at most keep id from overflowing. A longer number fails the "]" test below,
        // as does "[12]", which has no letter; "[0012M]" gives id 12 and a second text.
        while (q < end && std::isdigit(static_cast<unsigned char>(*q)) && q - digits < 9)
            id = id * 10 + (*q++ - '0');
        if (q == digits || q + 1 >= end || q[1] != ']') {
            // Only the "[" is passed over, so a header that starts right after it is still found.
            ++p;
            continue;
        }
        Record r;
        r.id = int16_t(id);
        r.mark = (q[0] == 'M' || q[0] == 'm') ? 1 : 0;
        p = q + 2;
        take_text(r.text, r.text_length);
        if (r.mark)
            take_text(r.second, r.second_length);
        records_.push_back(r);
    }
}

int32_t DlgRes::find(const char* header) const
{
    if (!header || header[0] != '[')
        return 0;
    const long id = std::strtol(header + 1, nullptr, 10);
    // The letter in the header plays no part, and of several records with one id the first is
    // returned.
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].id == id)
            return int32_t(i + 1);
    }
    return 0;
}

const DlgRes::Record* DlgRes::record(int32_t n) const
{
    if (n < 1 || n > count())
        return nullptr;
    // The pointer holds only until records are next added, loaded or freed, since the vector may
    // move them.
    return &records_[size_t(n - 1)];
}

bool DlgRes::add(const char* header_and_text)
{
    // Expects the form "[0001M]" with the letter at index 5. The digits are not read, because the
    // record gets its own number.
    if (!header_and_text || std::strlen(header_and_text) < 7 || header_and_text[0] != '[' ||
        header_and_text[6] != ']')
        return false;
    if (!loaded_)
        init(nullptr);
    const char* body = header_and_text + 7;
    const size_t body_length = std::strlen(body);
    for (const Record& r : records_) {
        const size_t n = size_t(r.text_length);
        // A stored "Yes" keeps out "Yes, sir", but a stored "Yes, sir" does not keep out "Yes". A
        // stored empty text matches everything.
        if (n <= body_length && std::memcmp(body, r.text, n) == 0)
            return false;
    }
    // The ids run 1, 2, ... and are written with four digits.
    if (count() >= 9999)
        return false;
    Record r;
    r.id = int16_t(count() + 1);
    // For an owned record this is the letter itself, not 0 or 1; export_file tells the two apart
    // by owned.
    r.mark = uint8_t(header_and_text[5]);
    char* copy = new char[body_length + 1];
    std::memcpy(copy, body, body_length + 1);
    r.text = copy;
    r.text_length = int32_t(body_length);
    r.owned = 1;
    records_.push_back(r);
    return true;
}

bool DlgRes::export_file(const char* prefix, const char* base) const
{
    if (records_.empty())
        return false;
    const std::string path =
        std::string(prefix ? prefix : "") + std::string(base ? base : "") + "EX.res";
    File out;
    out.create(path.c_str(), 1, 0);
    for (const Record& r : records_) {
        // A record read from a file writes its letter back as its mark says.
        const char letter = r.owned ? char(r.mark) : (r.mark ? 'M' : ' ');
        char head[32];
        const int n = std::snprintf(head, sizeof head, "[%04d%c]\n", int(r.id), letter);
        // Each record goes out in a single write; id 7 without a second text begins "[0007 ]".
        std::string block(head, size_t(n));
        block.append(r.text, size_t(r.text_length));
        block += "\n~\n";
        if (!r.owned && r.second) {
            block.append(r.second, size_t(r.second_length));
            block += "\n~\n";
        }
        if (!out.write(block.data(), int32_t(block.size())))
            return false;
    }
    out.close();
    return true;
}

// Counts the image and the added copies with their closing zero, but not the record table.
int32_t DlgRes::memory_size() const
{
    int32_t n = int32_t(image_.size()) + 15;
    for (const Record& r : records_) {
        if (r.owned)
            n += r.text_length + 1;
    }
    return n;
}
