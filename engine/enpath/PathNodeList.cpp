/*
 * Keeps a path as a start pointer and an array stored backwards, goal first, so append puts a node
 * at position 1 without moving the others. Position p is entry count - p + 1: with three nodes
 * stored, position 1 reads entry 3. Adding after release creates the array again.
 */
#include "enpath/PathNodeList.h"

#include "ilib/Dynarr.h"

namespace {

constexpr int32_t grow_step = 16;

} // namespace

void PathNodeList::init()
{
    if (!stored_)
        stored_ = new Dynarr(sizeof(PathNode*), grow_step);
    stored_->clear(1);
    start_ = nullptr;
}

void PathNodeList::release()
{
    start_ = nullptr;
    delete stored_;
    stored_ = nullptr;
}

void PathNodeList::set_ends(PathNode* start, PathNode* goal)
{
    if (!stored_)
        init();
    stored_->clear(1);
    start_ = start;
    stored_->add(&goal);
}

void PathNodeList::append(PathNode* node)
{
    if (!stored_)
        init();
    stored_->add(&node);
}

void PathNodeList::set_goal(PathNode* node)
{
    // With nothing stored there is no goal entry to replace.
    if (count() > 0)
        stored_->set(&node, 1);
}

void PathNodeList::remove_at(int32_t position)
{
    // The start, at position 0, cannot be removed.
    if (position >= 1 && position <= count())
        stored_->remove(count() - position + 1);
}

void PathNodeList::clear_stored()
{
    if (stored_)
        stored_->clear(0);
}

int32_t PathNodeList::count() const
{
    return stored_ ? stored_->count() : 0;
}

PathNode* PathNodeList::node_at(int32_t position) const
{
    if (position == 0)
        return start_;
    if (position < 1 || position > count())
        return nullptr;
    return *static_cast<PathNode**>(stored_->element(count() - position + 1));
}
