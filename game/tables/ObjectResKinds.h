// The four table kinds: where a table's sources and cache lie and how its
// sources become records (the build path and user data packs only; the
// game reads the caches).
// - ObjectResSet: rows of a fixed-width table of the standard set.
// - ObjectResText: one record per text member of an archive (and of loose
//   archives below a folder).
// - ObjectResSql: one record per value row of an SQL dump, an archive member.
// - ObjectResArchive: one record per archive member of one extension.
#pragma once

#include "tables/ObjectRes.h"

#include <cstdint>
#include <string>
#include <vector>

class Filemem;

class ObjectResSet : public ObjectRes
{
public:
    using Source = const char*; // the row's field text

    // Parsers read columns by position: every row they get is padded with
    // blanks to at least this many characters.
    static constexpr int32_t min_row_text = 8192;

    const char* source_path() override;
    const char* cache_path() override;
    bool cache_usable() override { return is_bin_fresh(); }
    void load_source() override;
    void free_records() override {}
    void parse_record(const void* context, uint8_t* record) override
    {
        parse_source(static_cast<const char*>(context), record);
    }
    uint8_t* append_parsed(const char* row, int parse, int reindex)
    {
        return append(row, parse, reindex);
    }
    // Appends every row of a fixed-width table image, parsed.
    void add_db_rows(const void* image, int32_t size);

    virtual const char* folder() { return "RESOURCE\\"; }
    // The table's name in the set and of its cache.
    virtual const char* table_name() = 0;
    virtual void parse_source(const char* row, uint8_t* record) = 0;

private:
    char source_[256] = {};
    char cache_[256] = {};
};

class ObjectResText : public ObjectRes
{
public:
    using Source = Filetxt&;

    const char* source_path() override;
    const char* cache_path() override;
    bool cache_usable() override { return is_bin_fresh(); }
    bool is_bin_fresh() override { return ObjectRes::is_bin_fresh() && loose_files_fresh(); }
    // Members of the archive, then the loose archives. An archive that is
    // not there gives no records: an empty archive cannot be written.
    void load_source() override;
    void free_records() override {}
    void parse_record(const void* context, uint8_t* record) override
    {
        parse_source(*static_cast<Filetxt*>(const_cast<void*>(context)), record);
    }
    uint8_t* append_parsed(Filetxt& text, int parse, int reindex)
    {
        return append(&text, parse, reindex);
    }
    // Appends the records of every loose archive below the folder.
    void scan_loose(const char* folder);
    bool loose_files_fresh();

    virtual const char* table_name() = 0;
    virtual const char* folder() = 0;
    virtual const char* loose_folder() { return nullptr; }
    virtual const char* loose_pattern() { return "*"; }
    virtual void parse_source(Filetxt& text, uint8_t* record) = 0;

protected:
    // Appends one record per member of an indexed archive.
    void add_archive_members(const char* path);

private:
    bool loose_fresh_in(const char* folder, const void* cache_time);

    char source_[256] = {};
    char cache_[256] = {};
};

class ObjectResSql : public ObjectRes
{
public:
    using Source = const char*; // the value row, upper-cased, from its "("

    const char* source_path() override;
    const char* cache_path() override;
    bool cache_usable() override { return is_bin_fresh(); }
    void load_source() override;
    void free_records() override {}
    void parse_record(const void* context, uint8_t* record) override
    {
        parse_source(static_cast<const char*>(context), record);
    }
    uint8_t* append_row(const char* row, int parse, int reindex)
    {
        return append(row, parse, reindex);
    }
    // The value rows of a dump, one record each: the lines after the first
    // "INSERT INTO" line up to "UNLOCK TABLES" or the end of the text.
    void add_dump_rows(const char* text, int32_t size);

    // The next value from the cursor up to the next ',' or ')' outside
    // single quotes; the quotes are dropped, '' and a backslash before a
    // character give that character. The cursor moves past the delimiter.
    // A value that no delimiter ends is reported as an unterminated row.
    // The text lives until the next call.
    const char* read_value(const char*& cursor);
    // The same rule without the report: false when no delimiter ends the
    // value (the cursor is then at the row's end).
    static bool scan_value(const char*& cursor, std::string& out);
    // True when a row of values, from its "(", closes with ")" outside quotes.
    static bool row_terminated(const char* row);

    virtual const char* archive_name() = 0;
    virtual const char* folder() = 0;
    // The archive member that holds the dump; the base name of the cache.
    virtual const char* table_name() = 0;
    virtual void parse_source(const char* row, uint8_t* record) = 0;

private:
    std::string value_;
    char source_[256] = {};
    char cache_[256] = {};
};

#pragma pack(push, 1)
// The header of an archive-kind record.
struct ArchiveRecordHeader
{
    RecordHeader head;
    uint32_t archive_path; // 35: which archive it came from (record_archive_path); 0 in caches
    int32_t member;        // 39: 1-based member number in that archive
};
static_assert(sizeof(ArchiveRecordHeader) == 43, "archive records carry 8 more header bytes");
#pragma pack(pop)

class ObjectResArchive : public ObjectRes
{
public:
    using Source = Filemem&;

    const char* archive_path = nullptr; // the records' archive, persistent

    const char* source_path() override;
    const char* cache_path() override;
    bool cache_usable() override { return is_bin_fresh(); }
    // The archive's members; an archive that is not there gives no records.
    void load_source() override;
    void free_records() override;
    void parse_record(const void* context, uint8_t* record) override
    {
        parse_source(*static_cast<Filemem*>(const_cast<void*>(context)), record);
    }
    bool io_header(File& file, bool writing) override;
    bool record_io(File& file, uint8_t* record, bool writing) override
    {
        return io_member(file, record, writing);
    }
    void after_load(uint8_t* record) override { after_load_member(record); }
    uint8_t* append_row(Filemem& member, int parse, int reindex)
    {
        return append(&member, parse, reindex);
    }
    // Appends a record per member with the extension; with parse the
    // indexes are rebuilt after.
    void load(const char* path, int parse);
    // The path of the archive the record was read from; null when none.
    const char* record_archive_path(const uint8_t* record) const;

    virtual const char* member_ext() = 0;
    virtual const char* table_name() = 0;
    virtual const char* folder() = 0;
    virtual void parse_source(Filemem&, uint8_t*) {}
    virtual bool io_member(File& file, uint8_t* record, bool writing) = 0;
    // Points the record at the table's archive path.
    virtual void after_load_member(uint8_t* record);

private:
    std::vector<const char*> paths_; // archive paths the records name, 1-based
    char source_[256] = {};
    char cache_[256] = {};
};

#pragma pack(push, 1)
// An archive-kind record whose own fields are not read here.
template <int Size> struct PlainArchiveRecord
{
    ArchiveRecordHeader head;
    uint8_t fields[Size - sizeof(ArchiveRecordHeader)];
};
template <> struct PlainArchiveRecord<43>
{
    ArchiveRecordHeader head;
};
#pragma pack(pop)
