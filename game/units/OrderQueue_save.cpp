// A unit's order queue in a saved game: the orders' array image (a 32-byte
// header, then count x 43 bytes), then the 44-byte block of the completed
// flag and the current order. A queue the game cannot have written is
// refused whole and left empty.
#include "units/OrderQueue.h"

#include "en/services/SaveServices.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* source = "game-source\\GameFileOrder";
constexpr int save_line = 27;
constexpr int load_line = 58;

int failed(int line)
{
    char text[261];
    std::snprintf(text, sizeof text, "File name : %s\nLine number : %d", source, line);
    error_handler.error_box("%s", text);
    save_services().set_last_error(text);
    return 0;
}

bool order_ok(const Order& o)
{
    return o.type <= OrderQueue::max_type;
}

void empty(OrderQueue& q)
{
    q.orders.clear(1);
    q.completed = 0;
    q.current = Order{};
}

} // namespace

int GameFileOrder::save(const OrderQueue& queue, File& file)
{
    OrderQueueBlock block{};
    block.completed = queue.completed;
    block.current = queue.current;
    if (!queue.orders.save(file) || !file.write(&block, sizeof block))
        return failed(save_line);
    return 1;
}

int GameFileOrder::load(OrderQueue& queue, File& file)
{
    empty(queue);
    // The header is read first on its own, so that no array is made for one
    // the game would not have written.
    const int32_t at = file.tell();
    Dynarr::SavedHeader h{};
    if (at < 0 || !file.read(&h, sizeof h) || file.seek(at, 0) != at)
        return failed(load_line);
    if (h.element_size != static_cast<int32_t>(sizeof(Order)) || h.count < 0 ||
        h.capacity < h.count || h.capacity > OrderQueue::max_capacity)
        return failed(load_line);
    OrderQueueBlock block{};
    if (!queue.orders.load(file) || !file.read(&block, sizeof block)) {
        empty(queue);
        return failed(load_line);
    }
    bool ok = block.completed <= 1 && order_ok(block.current);
    for (int32_t i = 1; ok && i <= queue.count(); ++i)
        ok = order_ok(*queue.get(i));
    if (!ok) {
        empty(queue);
        return failed(load_line);
    }
    // The array's current element as it was saved; queued orders are never
    // equal, so the first equal one is that element.
    if (h.current >= 1 && h.current <= queue.count()) {
        const Order o = *queue.get(h.current);
        queue.orders.find_bytes(&o);
    }
    // A capacity past two grow steps is cut back: the unit's next save must
    // read again where less follows the queue.
    const int64_t grown =
        int64_t(queue.count()) + 2 * int64_t(std::max(queue.orders.grow_step(), 1)) + 1;
    if (queue.orders.capacity() > grown)
        queue.orders.set_capacity(static_cast<int32_t>(grown));
    queue.completed = block.completed;
    queue.current = block.current;
    return 1;
}

int OrderQueue::save(File& file) const
{
    return GameFileOrder::save(*this, file);
}

int OrderQueue::load(File& file)
{
    return GameFileOrder::load(*this, file);
}
