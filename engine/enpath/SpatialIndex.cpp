/*
 * Finds boxes by area or by nearness through a grid of buckets. Each bucket holds the head and
 * tail id of a doubly linked list, and an item carries one pair of links for each bucket it
 * covers, stored in the item itself or on the heap. insert turns a box into a bucket range, sizes
 * the links and appends the item to the lists; the queries walk those lists and then test the real
 * boxes. init has to come before insert, since without buckets no range is given. An item's stored
 * range must match the lists it is in, so unlink runs before the range changes.
 */
#include "enpath/SpatialIndex.h"

#include "ilib/Dynarrb.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Row by row position of a bucket within the item's own range. For columns 2 to 4 and rows 1 to 2,
// bucket (3, 2) gives 1 * 3 + 1 = 4. The same bucket has another position in another item, so
// neighbours need their own call.
int32_t index_in(const SpatialItem& it, int32_t c, int32_t r)
{
    return (r - it.first_row) * (it.last_column - it.first_column + 1) + (c - it.first_column);
}

// Two ranges meet when one starts inside the other. Ends count, so 0 to 4 meets 4 to 9.
bool overlaps(int32_t a0, int32_t a1, int32_t b0, int32_t b1)
{
    return (a0 >= b0 && a0 <= b1) || (b0 >= a0 && b0 <= a1);
}

} // namespace

SpatialIndex::SpatialIndex() : items_(new Dynarrb(sizeof(SpatialItem), 30, 0)) {}

SpatialIndex::~SpatialIndex()
{
    reset();
    delete items_;
}

SpatialItem* SpatialIndex::item(int32_t id) const
{
    auto* it = static_cast<SpatialItem*>(items_->element(id));
    // A free slot has id 0, so a stale id yields null.
    return it && it->id == id ? it : nullptr;
}

SpatialItem& SpatialIndex::operator[](int32_t id)
{
    SpatialItem* it = id > 0 ? item(id) : nullptr;
    if (!it)
        error_handler.fatal("SpatialIndex::operator[]");
    return *it;
}

void SpatialIndex::free_links(SpatialItem& it)
{
    // A capacity above 4 marks heap arrays; setting it back to 4 makes next() and prev() use the
    // inline ones.
    if (it.link_capacity > 4) {
        mem_free(it.next_links);
        mem_free(it.prev_links);
    }
    it.link_capacity = 4;
}

void SpatialIndex::reset()
{
    // The records hold the pointers to their heap links, so these go before the records are
    // cleared.
    for (int32_t id = 1; id <= items_->count(); ++id)
        if (SpatialItem* it = item(id))
            free_links(*it);
    items_->clear(0);
    mem_free(buckets_);
    width_ = height_ = columns_ = rows_ = 0;
}

void SpatialIndex::init(int32_t width, int32_t height, int32_t bucket_size)
{
    reset();
    // A world of size 0 would give buckets of size 0.
    bucket_size_ = std::max(1, bucket_size);
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounds up so that a partial bucket at the edge counts: width 1000 with size 300 gives 1299 /
    // 300 = 4 columns.
    columns_ = std::max(1, (width_ + bucket_size_ - 1) / bucket_size_);
    rows_ = std::max(1, (height_ + bucket_size_ - 1) / bucket_size_);
    // Two ints per bucket, multiplied in 64 bits so that a large grid does not overflow. Cleared
    // memory means empty lists, as id 0 ends a list.
    const uint32_t bytes = Mem::array_bytes(static_cast<int64_t>(columns_) * rows_ * 2,
                                            sizeof(int32_t), __FILE__, __LINE__);
    buckets_ = static_cast<int32_t*>(MEM_GET_CLEAR(bytes));
}

bool SpatialIndex::bucket_range(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                SpatialRange& out) const
{
    if (x1 < x0 || y1 < y0 || !buckets_)
        return false;
    // With width 1000 and size 300, -20 goes to column 0, 950 to 3 and 1500 also to 3.
    auto column = [&](int32_t v) {
        return v < 0 ? 0 : v < width_ ? v / bucket_size_ : columns_ - 1;
    };
    auto row = [&](int32_t v) { return v < 0 ? 0 : v < height_ ? v / bucket_size_ : rows_ - 1; };
    out = {column(x0), row(y0), column(x1), row(y1)};
    return true;
}

// Stores the range and provides zeroed links for it without keeping the old ones, so the item must
// not be in any list. Covering 3 by 2 buckets takes heap arrays of 6; shrinking to 5 reuses them,
// and shrinking to 4 frees them.
void SpatialIndex::set_links(SpatialItem& it, const SpatialRange& range)
{
    it.first_column = range.first_column;
    it.first_row = range.first_row;
    it.last_column = range.last_column;
    it.last_row = range.last_row;
    const int32_t covered =
        (range.last_column - range.first_column + 1) * (range.last_row - range.first_row + 1);
    if (covered > 4) {
        if (covered > it.link_capacity) {
            if (it.link_capacity > 4) {
                mem_free(it.next_links);
                mem_free(it.prev_links);
            }
            it.next_links = mem_resize<int32_t>(nullptr, covered);
            it.prev_links = mem_resize<int32_t>(nullptr, covered);
            it.link_capacity = covered;
        }
    } else {
        free_links(it);
    }
    std::memset(it.next(), 0, sizeof(int32_t) * static_cast<size_t>(std::max(covered, 4)));
    std::memset(it.prev(), 0, sizeof(int32_t) * static_cast<size_t>(std::max(covered, 4)));
}

void SpatialIndex::link(SpatialItem& it)
{
    for (int32_t r = it.first_row; r <= it.last_row; ++r)
        for (int32_t c = it.first_column; c <= it.last_column; ++c) {
            int32_t* b = bucket(c, r);
            const int32_t k = index_in(it, c, r);
            if (b[1]) {
                SpatialItem* tail = item(b[1]);
                it.prev()[k] = b[1];
                it.next()[k] = 0;
                tail->next()[index_in(*tail, c, r)] = it.id;
            } else {
                it.prev()[k] = 0;
                it.next()[k] = 0;
                b[0] = it.id;
            }
            b[1] = it.id;
        }
}

// Joins the neighbours in each bucket, or moves the head or tail where there is none. Relies on
// the range the item was linked with.
void SpatialIndex::unlink(SpatialItem& it)
{
    for (int32_t r = it.first_row; r <= it.last_row; ++r)
        for (int32_t c = it.first_column; c <= it.last_column; ++c) {
            int32_t* b = bucket(c, r);
            const int32_t k = index_in(it, c, r);
            const int32_t p = it.prev()[k];
            const int32_t n = it.next()[k];
            if (p) {
                SpatialItem* pi = item(p);
                pi->next()[index_in(*pi, c, r)] = n;
            } else {
                b[0] = n;
            }
            if (n) {
                SpatialItem* ni = item(n);
                ni->prev()[index_in(*ni, c, r)] = p;
            } else {
                b[1] = p;
            }
            it.prev()[k] = 0;
            it.next()[k] = 0;
        }
}

int32_t SpatialIndex::insert(SpatialKey key, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    SpatialRange range;
    if (!bucket_range(x0, y0, x1, y1, range))
        return 0;
    const int32_t id = items_->add(nullptr);
    SpatialItem& it = *static_cast<SpatialItem*>(items_->element(id));
    it.id = id;
    it.key = key;
    it.x0 = x0;
    it.y0 = y0;
    it.x1 = x1;
    it.y1 = y1;
    // set_links reads the capacity to decide whether old heap arrays need freeing, so it must be
    // set first.
    it.link_capacity = 4;
    set_links(it, range);
    link(it);
    return id;
}

int32_t SpatialIndex::query_box(Dynarr& list, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    SpatialRange q;
    if (!bucket_range(x0, y0, x1, y1, q))
        return 0;
    // A list of wider elements than a record gets the record and zeros.
    std::vector<uint8_t> wide;
    if (list.element_size() > sizeof(SpatialItem))
        wide.assign(list.element_size(), 0);
    int32_t count = 0;
    for (int32_t r = q.first_row; r <= q.last_row; ++r)
        for (int32_t c = q.first_column; c <= q.last_column; ++c)
            for (int32_t id = bucket(c, r)[0]; id;) {
                SpatialItem* it = item(id);
                const int32_t next = it->next()[index_in(*it, c, r)];
                // Sharing a bucket does not mean touching, hence the box test. The other two
                // conditions report an item only in the first bucket it shares with the query:
                // with item columns 1 to 3 and query columns 2 to 5, that is column 2.
                if (overlaps(it->y0, it->y1, y0, y1) && overlaps(it->x0, it->x1, x0, x1) &&
                    r == std::max(q.first_row, it->first_row) &&
                    c == std::max(q.first_column, it->first_column)) {
                    if (wide.empty()) {
                        list.add(it);
                    } else {
                        std::memcpy(wide.data(), it, sizeof(SpatialItem));
                        list.add(wide.data());
                    }
                    ++count;
                }
                id = next;
            }
    return count;
}

void SpatialIndex::remove(int32_t id)
{
    SpatialItem* it = item(id);
    if (!it)
        return;
    unlink(*it);
    free_links(*it);
    // Makes item() refuse this id from here on.
    it->id = 0;
    items_->remove(id);
}

// Looks in one bucket only, that of the box's lower corner, so the item must cover that bucket. Of
// several items with the key, the one linked earliest there is returned.
SpatialItem* SpatialIndex::find_in_first_bucket(SpatialKey key, int32_t x0, int32_t y0, int32_t x1,
                                                int32_t y1)
{
    SpatialRange range;
    if (!bucket_range(x0, y0, x1, y1, range))
        return nullptr;
    const int32_t c = range.first_column, r = range.first_row;
    for (int32_t id = bucket(c, r)[0]; id;) {
        SpatialItem* it = item(id);
        if (it->key == key)
            return it;
        id = it->next()[index_in(*it, c, r)];
    }
    return nullptr;
}

void SpatialIndex::remove_key(SpatialKey key, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (x1 >= x0 && y1 >= y0) {
        if (SpatialItem* it = find_in_first_bucket(key, x0, y0, x1, y1))
            remove(it->id);
        return;
    }
    // An inverted box stands for an unknown place: every item with the key goes, whereas a valid
    // box removes at most one.
    for (int32_t id = items_->count(); id >= 1; --id)
        if (SpatialItem* it = item(id); it && it->key == key)
            remove(id);
}

void SpatialIndex::move_key(SpatialKey key, int32_t ox0, int32_t oy0, int32_t ox1, int32_t oy1,
                            int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    SpatialItem* found = find_in_first_bucket(key, ox0, oy0, ox1, oy1);
    // If the old box does not lead to the item, all ids are searched from the highest down.
    for (int32_t id = items_->count(); !found && id >= 1; --id)
        if (SpatialItem* it = item(id); it && it->key == key)
            found = it;
    if (found)
        move(found->id, x0, y0, x1, y1);
}

void SpatialIndex::move(int32_t id, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    SpatialItem* it = item(id);
    SpatialRange range;
    if (!it || !bucket_range(x0, y0, x1, y1, range))
        return;
    const bool same = range.first_column == it->first_column && range.first_row == it->first_row &&
                      range.last_column == it->last_column && range.last_row == it->last_row;
    // Within the same buckets the lists stay valid and only the box changes.
    if (!same) {
        unlink(*it);
        set_links(*it, range);
    }
    it->x0 = x0;
    it->y0 = y0;
    it->x1 = x1;
    it->y1 = y1;
    if (!same)
        link(*it);
}

int32_t SpatialIndex::nearest(SpatialKey* out, int32_t x, int32_t y, int32_t max_count,
                              int32_t max_distance)
{
    if (max_count <= 0 || !buckets_)
        return 0;
    if (max_distance == 0)
        max_distance = width_ + height_;
    SpatialRange at;
    bucket_range(x, y, x, y, at);
    struct Found
    {
        int32_t distance;
        SpatialKey key;
        int32_t id;
    };
    std::vector<Found> kept;
    const IntRect point{x, y, x, y};
    for (int32_t n = 1; n <= 25; ++n) {
        int32_t dx = 0, dy = 0;
        Misc::spiral_offset(n, 4, 4, &dx, &dy);
        // Once max_count keys are kept, a candidate has to be no farther than the worst of them.
        const int32_t limit =
            static_cast<int32_t>(kept.size()) >= max_count ? kept.back().distance : max_distance;
        // The point may lie at its bucket's edge, so a bucket dx columns away is only sure to be
        // dx - 1 bucket sizes off. With size 100 and dx 2 that is 100, and a limit of 80 ends the
        // search.
        if ((std::abs(dx) > 1 && limit < (std::abs(dx) - 1) * bucket_size_) ||
            (std::abs(dy) > 1 && limit < (std::abs(dy) - 1) * bucket_size_))
            break;
        const int32_t c = at.first_column + dx, r = at.first_row + dy;
        if (c < 0 || r < 0 || c >= columns_ || r >= rows_)
            continue;
        for (int32_t id = bucket(c, r)[0]; id;) {
            SpatialItem* it = item(id);
            const int32_t next = it->next()[index_in(*it, c, r)];
            const bool already =
                std::any_of(kept.begin(), kept.end(), [id](const Found& f) { return f.id == id; });
            const int32_t d = Misc::rect_gap(point, IntRect{it->x0, it->y0, it->x1, it->y1});
            if (!already && d <= limit) {
                auto pos =
                    std::lower_bound(kept.begin(), kept.end(), d,
                                     [](const Found& f, int32_t v) { return f.distance < v; });
                // Keeps the list sorted and drops the farthest when it is too long: for two keys,
                // 10 and 40 with a new 25 become 10 and 25.
                kept.insert(pos, {d, it->key, id});
                if (static_cast<int32_t>(kept.size()) > max_count)
                    kept.pop_back();
            }
            id = next;
        }
    }
    for (size_t i = 0; i < kept.size(); ++i)
        out[i] = kept[i].key;
    return static_cast<int32_t>(kept.size());
}
