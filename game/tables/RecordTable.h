// The record layer of the table classes: binds a kind's record hooks to one
// record type R. A table class derives from RecordTable<R, Kind> (set, text
// and SQL kinds) or ArchiveRecordTable<R>, names its table and folder and
// supplies parse_row; the link, writer and after-load steps default to
// nothing and to one block of exactly sizeof(R) bytes.
#pragma once

#include "tables/ObjectResKinds.h"
#include "tables/SaveBlock.h"

#include <cstdint>

template <class R, class Kind> class RecordTable : public Kind
{
public:
    using Record = R;
    using Source = typename Kind::Source;

    int32_t record_size() const override { return static_cast<int32_t>(sizeof(R)); }
    void free_records() override
    {
        for (int32_t n = 1; n <= this->count; n++)
            release_row(*row(n));
    }
    void parse_source(Source source, uint8_t* record) override { parse_row(source, as(record)); }
    void link_pass1(uint8_t* record) override { link_row1(as(record)); }
    void link_pass2(uint8_t* record) override { link_row2(as(record)); }
    bool record_io(File& file, uint8_t* record, bool writing) override
    {
        return io_row(file, as(record), writing);
    }
    void after_load(uint8_t* record) override { after_load_row(as(record)); }
    void before_load() override {}

    virtual void parse_row(Source source, R& r) = 0;
    virtual void link_row1(R&) {}
    virtual void link_row2(R&) {}
    virtual bool io_row(File& file, R& r, bool writing)
    {
        return writing ? SaveBlock::write(file, &r, sizeof(R)) != 0
                       : SaveBlock::read_exact(file, &r, sizeof(R)) != 0;
    }
    virtual void after_load_row(R&) {}
    virtual void release_row(R&) {}

    // Record n, null outside 1..count.
    R* row(int32_t n) const { return reinterpret_cast<R*>(this->record(n)); }

protected:
    static R& as(uint8_t* record) { return *reinterpret_cast<R*>(record); }
};

// The archive kind keeps the base's empty link passes and reads records
// through io_member.
template <class R> class ArchiveRecordTable : public ObjectResArchive
{
public:
    using Record = R;
    static_assert(sizeof(R) >= sizeof(ArchiveRecordHeader),
                  "archive records begin with its header");

    int32_t record_size() const override { return static_cast<int32_t>(sizeof(R)); }
    void free_records() override
    {
        for (int32_t n = 1; n <= count; n++)
            release_row(*row(n));
        ObjectResArchive::free_records();
    }
    void parse_source(Filemem& member, uint8_t* record) override { parse_row(member, as(record)); }
    bool io_member(File& file, uint8_t* record, bool writing) override
    {
        return io_row(file, as(record), writing);
    }
    void after_load_member(uint8_t* record) override { after_load_row(as(record)); }
    void before_load() override {}

    virtual void parse_row(Filemem& member, R& r) = 0;
    virtual void link_row1(R&) {}
    virtual void link_row2(R&) {}
    virtual bool io_row(File& file, R& r, bool writing)
    {
        return writing ? SaveBlock::write(file, &r, sizeof(R)) != 0
                       : SaveBlock::read_exact(file, &r, sizeof(R)) != 0;
    }
    // Points the record at the archive it came from.
    virtual void after_load_row(R& r)
    {
        ObjectResArchive::after_load_member(reinterpret_cast<uint8_t*>(&r));
    }
    virtual void release_row(R&) {}

    R* row(int32_t n) const { return reinterpret_cast<R*>(record(n)); }

protected:
    static R& as(uint8_t* record) { return *reinterpret_cast<R*>(record); }
};
