// A unit's saved record as a saved game reads it: the input's first byte
// picks the kind the factory makes (class ids 1..26, one "unit" row each),
// the rest is that kind's record with its queue, route, clothes, world and
// the kind's own block. What loads is saved, loaded into a fresh unit of
// the same kind and saved again: both saves must be the same bytes.
#include "FuzzSupport.h"

#include "ilib/File.h"
#include "support/TestUnits.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Row n is of class id n.
void make_rows()
{
    if (unit_res.count >= UnitArray::max_class_id)
        return;
    for (int32_t id = 1; id <= UnitArray::max_class_id; ++id)
        add_test_unit_row("KIND", id);
}

std::string saved(Unit& u, const std::string& path)
{
    {
        File f;
        f.create(path.c_str(), 0, 1);
        if (!u.save(f))
            std::abort();
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool loaded(Unit& u, const std::string& path)
{
    File f;
    f.open(path.c_str(), 0, 1);
    return u.load(f) != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    make_rows();
    if (size < 1)
        return 0;
    const int32_t row = 1 + data[0] % UnitArray::max_class_id;
    const std::string path = fuzz::put("user/UNIT.SAV", data + 1, size - 1);
    const std::string first_path = path + ".1";
    const std::string second_path = path + ".2";
    fuzz::guarded([&] {
        std::unique_ptr<Unit> u(UnitArray::create_unit(row));
        if (!u)
            return;
        if (!loaded(*u, path))
            return;
        if (u->suspended_count < 0 || u->suspended_count > 5 || u->movement_mode < 0 ||
            u->movement_mode > 5 || !unit_res.row(u->unit_type))
            std::abort(); // a load took what it should have refused
        const std::string first = saved(*u, first_path);
        std::unique_ptr<Unit> back(UnitArray::create_unit(row));
        if (!loaded(*back, first_path))
            std::abort(); // our own save did not read again
        if (saved(*back, second_path) != first)
            std::abort();
    });
    return 0;
}
