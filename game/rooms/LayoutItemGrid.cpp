#include "rooms/LayoutItemGrid.h"

#include "rooms/Layout.h"

#include "items/Item.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

namespace {

constexpr int64_t max_buckets = 16384;
constexpr double cell_units = 32.0;

// The cell of a world coordinate, floored, within +-1e9 cells (further is
// as good as the grid's edge).
int64_t cell_of(double v)
{
    v = std::clamp(v * (1.0 / cell_units), -1.0e9, 1.0e9);
    const auto t = static_cast<int64_t>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
}

// Buckets are a power of two cells wide: a cell's bucket is a shift.
int32_t bucket_of(int64_t cell, int32_t shift, int32_t n)
{
    return static_cast<int32_t>(std::clamp<int64_t>(cell >> shift, 0, n - 1));
}

} // namespace

LayoutItemGrid::LayoutItemGrid(const Layout& l) : layout_(l) {}

void LayoutItemGrid::size_to_layout()
{
    width_ = layout_.width;
    height_ = layout_.height;
    const int64_t w = std::max<int64_t>(1, width_), h = std::max<int64_t>(1, height_);
    int64_t side = 1;
    while (((w + side - 1) / side) * ((h + side - 1) / side) > max_buckets)
        side *= 2;
    side_ = static_cast<int32_t>(side);
    shift_ = 0;
    while ((int64_t{1} << shift_) < side)
        ++shift_;
    columns_ = static_cast<int32_t>((w + side - 1) / side);
    rows_ = static_cast<int32_t>((h + side - 1) / side);
    heads_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), -1);
    entries_.clear();
    everywhere_.clear();
    entered_ = 0;
}

bool LayoutItemGrid::cells(const Item& it, Cells& out)
{
    const Facts& f = facts(it);
    if (!f.def)
        return false;
    double half = f.half;
    const double px = it.position.x, py = it.position.y;
    if (!std::isfinite(half) || !std::isfinite(px) || !std::isfinite(py))
        return false;
    // Room for the test's single-precision rounding far from the origin.
    half += 1e-3;
    const double hx = half + (std::fabs(px) + half) * 1e-5;
    const double hy = half + (std::fabs(py) + half) * 1e-5;
    out.x1 = std::min<int64_t>({cell_of(px - hx), it.rect_x1, it.rect_x2});
    out.x2 = std::max<int64_t>({cell_of(px + hx), it.rect_x1, it.rect_x2});
    out.y1 = std::min<int64_t>({cell_of(py - hy), it.rect_y1, it.rect_y2});
    out.y2 = std::max<int64_t>({cell_of(py + hy), it.rect_y1, it.rect_y2});
    return true;
}

bool LayoutItemGrid::reach(const Item& it, int32_t pad, Box& out)
{
    // The cells follow from the definition, the position and the cell
    // rectangle alone.
    const int32_t rect[4] = {it.rect_x1, it.rect_y1, it.rect_x2, it.rect_y2};
    if (!has_last_ || last_.def != it.def_number || last_.x != it.position.x ||
        last_.y != it.position.y || std::memcmp(last_.rect, rect, sizeof rect) != 0) {
        last_.def = it.def_number;
        last_.x = it.position.x;
        last_.y = it.position.y;
        std::memcpy(last_.rect, rect, sizeof rect);
        last_.placeable = cells(it, last_.cells);
        has_last_ = true;
    }
    if (!last_.placeable)
        return false;
    const Cells& c = last_.cells;
    out = {bucket_of(c.x1 - pad, shift_, columns_), bucket_of(c.y1 - pad, shift_, rows_),
           bucket_of(c.x2 + pad, shift_, columns_), bucket_of(c.y2 + pad, shift_, rows_)};
    return true;
}

void LayoutItemGrid::enter(int32_t n)
{
    Item* o = layout_.get_item(n);
    if (items_.size() <= static_cast<size_t>(n))
        items_.resize(static_cast<size_t>(n) + 1, nullptr);
    items_[static_cast<size_t>(n)] = o;
    if (o && refuses_none(*o))
        return;
    Box b{};
    if (!o || !reach(*o, 0, b)) {
        everywhere_.push_back(n);
        return;
    }
    for (int32_t y = b.y1; y <= b.y2; ++y)
        for (int32_t x = b.x1; x <= b.x2; ++x) {
            int32_t& head = heads_[static_cast<size_t>(y) * static_cast<size_t>(columns_) +
                                   static_cast<size_t>(x)];
            entries_.push_back({n, head});
            head = static_cast<int32_t>(entries_.size()) - 1;
        }
}

void LayoutItemGrid::forget()
{
    std::fill(heads_.begin(), heads_.end(), -1);
    entries_.clear();
    everywhere_.clear();
    entered_ = 0;
}

void LayoutItemGrid::follow()
{
    // A reader sizes the layout after it starts placing.
    if (layout_.width != width_ || layout_.height != height_ || heads_.empty())
        size_to_layout();
    const int32_t count = layout_.item_count();
    if (count < entered_)
        forget();
    seen_.resize(static_cast<size_t>(count) + 1, 0);
    while (entered_ < count)
        enter(++entered_);
}

const std::vector<Item*>& LayoutItemGrid::near(const Item& item)
{
    follow();
    out_.clear();
    Box q{};
    if (!reach(item, 1, q)) {
        for (int32_t n = entered_; n >= 1; --n)
            out_.push_back(items_[static_cast<size_t>(n)]);
        return out_;
    }
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        query_ = 1;
    }
    auto take = [&](int32_t n) {
        if (seen_[static_cast<size_t>(n)] != query_) {
            seen_[static_cast<size_t>(n)] = query_;
            out_.push_back(items_[static_cast<size_t>(n)]);
        }
    };
    for (int32_t n : everywhere_)
        take(n);
    for (int32_t y = q.y1; y <= q.y2; ++y)
        for (int32_t x = q.x1; x <= q.x2; ++x)
            for (int32_t e = heads_[static_cast<size_t>(y) * static_cast<size_t>(columns_) +
                                    static_cast<size_t>(x)];
                 e >= 0; e = entries_[static_cast<size_t>(e)].next)
                take(entries_[static_cast<size_t>(e)].item);
    return out_;
}

LayoutItemGrid::Facts LayoutItemGrid::facts_of(const Item& it)
{
    Facts f;
    const ItemDef* d = it.def();
    f.def = d;
    f.type_id = d ? d->type_id : 0;
    f.type = item_res.type_row(f.type_id);
    f.letter = f.type ? f.type->placement : 0;
    f.ceiling = d && d->check_with_ceiling_items();
    f.wall = d && d->check_with_wall_items();
    f.standing = item_res.is_standing_item(it.def_number);
    if (d) {
        // The overlap test takes half the footprint at the item's direction
        // less a margin of 0.1 each side (a range turned over when the half
        // is smaller); this bounds it at any direction.
        const double bx = d->box[3], by = d->box[4];
        const double big = std::max(std::fabs(bx), std::fabs(by)) / 2.0;
        f.half = bx >= 0.0 && by >= 0.0 ? std::max(big - 0.1, 0.1) : big + 0.1;
    }
    return f;
}

bool LayoutItemGrid::refuses_none(const Item& o)
{
    // Refusals come from wall items, items of the wall or ceiling lists,
    // ceiling items and items without the type flag; a plain standing item
    // is none of them.
    const Facts& f = facts(o);
    return typeid(o) == typeid(Item) && f.standing && !f.wall && !f.ceiling && f.letter != 'C' &&
           f.letter != 'W' && f.letter != 'I' && f.letter != 'D';
}

const LayoutItemGrid::Facts& LayoutItemGrid::learn(const Item& it)
{
    const int32_t d = it.def_number;
    if (d < 0 || d > 0xFFFF) {
        other_ = facts_of(it);
        return other_;
    }
    const auto at = static_cast<size_t>(d);
    if (at >= facts_.size())
        facts_.resize(at + 1);
    facts_[at] = facts_of(it);
    facts_[at].known = true;
    return facts_[at];
}
