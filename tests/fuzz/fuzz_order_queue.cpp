// A unit's order queue as a saved game reads it: the array image of its
// orders and the block of its completed flag and current order. A queue
// that loads is within what the game writes; saved and loaded again it is
// the same queue, and its second save the same bytes.
#include "FuzzSupport.h"

#include "ilib/File.h"
#include "units/OrderQueue.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string saved(const OrderQueue& q, const std::string& path)
{
    {
        File f;
        f.create(path.c_str(), 0, 1);
        if (!GameFileOrder::save(q, f))
            std::abort();
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool loaded(OrderQueue& q, const std::string& path)
{
    File f;
    f.open(path.c_str(), 0, 1);
    return GameFileOrder::load(q, f) != 0;
}

bool same(const OrderQueue& a, const OrderQueue& b)
{
    if (a.count() != b.count() || a.completed != b.completed ||
        std::memcmp(&a.current, &b.current, sizeof(Order)) != 0)
        return false;
    for (int32_t i = 1; i <= a.count(); ++i)
        if (std::memcmp(a.get(i), b.get(i), sizeof(Order)) != 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    // The reports of a refused queue are expected; they go nowhere.
    error_handler.catcher = [](const char*) {};
    const std::string path = fuzz::put("user/QUEUE.SAV", data, size);
    fuzz::guarded([&] {
        OrderQueue q;
        if (!loaded(q, path)) {
            if (q.count() != 0 || q.current.type != 0 || q.completed != 0)
                std::abort(); // a refused queue is left empty
            return;
        }
        if (q.count() > q.orders.capacity() || q.orders.capacity() > OrderQueue::max_capacity ||
            q.completed > 1 || q.current.type > OrderQueue::max_type)
            std::abort();
        for (int32_t i = 1; i <= q.count(); ++i)
            if (q.get(i)->type > OrderQueue::max_type)
                std::abort();
        const std::string first = saved(q, path + ".1");
        OrderQueue back;
        if (!loaded(back, path + ".1") || !same(q, back))
            std::abort(); // our own save did not read again whole
        if (saved(back, path + ".2") != first)
            std::abort();
    });
    return 0;
}
