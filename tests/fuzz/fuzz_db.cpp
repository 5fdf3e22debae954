// A fixed-width record table, opened from the install folder in each of its
// modes and in place from an image in memory, every row and field asked for.
#include "FuzzSupport.h"

#include "ilib/Db.h"

#include <string>

namespace {

void use(Db& db)
{
    const int32_t rows = db.row_count();
    for (int32_t n = -1; n <= rows + 1 && n < 256; ++n)
        db.row(n);
    for (int32_t i = -1; i <= db.field_count() && i < 256; ++i) {
        const DbField* f = db.field_at(i);
        if (!f)
            continue;
        const std::string name(f->name, strnlen(f->name, sizeof f->name));
        db.field_type(name.c_str());
        db.field_offset(name.c_str());
        db.field_length(name.c_str());
        db.field_decimals(name.c_str());
    }
    db.field_offset("NAME");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("RESOURCE/FUZZ.DBF", data, size);
    fuzz::guarded([&] {
        for (int preload = 0; preload < 2; ++preload)
            for (int fields = 0; fields < 2; ++fields) {
                Db db;
                if (db.open("RESOURCE\\FUZZ.DBF", preload, fields))
                    use(db);
            }
        for (int fields = 0; fields < 2; ++fields) {
            Db db;
            if (db.open_memory(data, static_cast<int32_t>(size), fields))
                use(db);
        }
    });
    return 0;
}
