/*
 * Owns the dialog objects and connects them to input, drawing and descriptions. An object sits in
 * two lists at once: objects, which gives it its global id, and the member list of its parent,
 * which gives it its slot. create and remove keep the two in step and recurse through groups,
 * whose set_desc and reset call back into this manager. init has to run before objects are
 * created; process feeds input events into the root group, which passes them down, and draw starts
 * at the same root.
 */
#include "dialog/DialogManager.h"

#include "en/KeyState.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "en2d/Layer2D.h"
#include "en2d/View2D.h"
#include "ilib/ErrorHandler.h"

DialogManager dialog_manager;

namespace {

constexpr uint32_t slot_grow = 64;

uint32_t pack(int32_t x, int32_t y)
{
    return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16);
}

} // namespace

void DialogManager::init()
{
    if (ready_)
        clear();
    objects.setup(sizeof(DialogObject*), slot_grow);
    DialogDesc desc;
    desc.init_defaults();
    desc.flags = root_flags;
    desc.align = 0x55;
    const int32_t w = View2D::screen_width();
    const int32_t h = View2D::screen_height();
    desc.size = {w, h};
    root.create(desc, pack(0, 0), pack(w, h));
    root.clear_flags(DialogObject::flag_sound);
    ready_ = true;
}

void DialogManager::clear()
{
    root.reset();
    // What the root's reset left (objects whose parent went first).
    for (uint32_t n = 0; n < objects.slot_count(); ++n) {
        DialogObject* o = nullptr;
        if (!objects.get_slot(n, &o) || !o)
            continue;
        objects.remove_slot(n);
        o->reset();
        delete o;
    }
    objects.free();
    ready_ = false;
    // Forces the next help_target to walk the tree, so that it does not return an id from before
    // the clear.
    help_known_ = false;
}

void DialogManager::process()
{
    process(key_state);
}

void DialogManager::process(const KeyState& keys)
{
    if (root.has_any_button_events())
        DialogObject::clear_marked_events();
    for (uint32_t n = 0; n < keys.event_count(); ++n) {
        const KeyStateEvent* e = nullptr;
        if (keys.get_event(n, e) && e)
            dispatch(*e);
    }
}

void DialogManager::dispatch(const KeyStateEvent& e)
{
    switch (e.kind) {
    case KeyState::ev_move:
        root.on_mouse_move(e);
        break;
    case KeyState::ev_wheel:
        root.on_wheel(e);
        break;
    case KeyState::ev_button_up:
        root.on_mouse_up(e);
        break;
    case KeyState::ev_button_down:
        root.on_mouse_down(e);
        break;
    case KeyState::ev_key_up:
        root.on_key_up(e);
        break;
    case KeyState::ev_key_down:
        root.on_key_down(e);
        break;
    case 6:
    case 7:
        root.on_char(e);
        break;
    default:
        break;
    }
}

bool DialogManager::wants_keyboard()
{
    // The root's own keyboard flag would always answer.
    if (!root.has_flags(DialogObject::flag_keyboard))
        return root.wants_keyboard();
    root.clear_flags(DialogObject::flag_keyboard);
    const bool wants = root.wants_keyboard();
    // The flag must be back before the return, or merely asking would change the root's state.
    root.set_flags_on(DialogObject::flag_keyboard);
    return wants;
}

void DialogManager::draw()
{
    Layer2D::set_top();
    root.draw();
}

uint32_t DialogManager::help_target()
{
    // The walk reads only what the help serial counts and changes none of
    // it (the mouse flags it sets are not counted).
    if (!help_known_ || help_serial_ != DialogObject::help_serial()) {
        help_answer_ = root.help_target();
        help_serial_ = DialogObject::help_serial();
        help_known_ = true;
    }
    return help_answer_;
}

void DialogManager::focus_dialog(DialogObject* object)
{
    // set_input_child ignores an object that is not a direct member of the root, so a nested one
    // changes nothing here.
    root.set_input_child(object);
}

uint32_t DialogManager::create_from_desc(const char* desc_name, uint32_t parent_id)
{
    DialogDesc* desc = nullptr;
    if (!dialog_res_sets.find_desc(desc_name, desc) || !desc)
        return 0;
    return create_in(*desc, parent_id);
}

uint32_t DialogManager::create_in(const DialogDesc& desc, uint32_t parent_id)
{
    DialogGroup* group = nullptr;
    if (!find_group(parent_id, group))
        group = &root;
    return create_under_object(desc, group);
}

uint32_t DialogManager::create_in_root(const char* desc_name)
{
    DialogDesc* desc = nullptr;
    if (!dialog_res_sets.find_desc(desc_name, desc) || !desc)
        return 0;
    return create_under_object(*desc, &root);
}

uint32_t DialogManager::create_desc_in_root(const DialogDesc& desc)
{
    return create_under_object(desc, &root);
}

uint32_t DialogManager::create_under(const char* desc_name, DialogObject* parent)
{
    DialogDesc* desc = nullptr;
    if (!dialog_res_sets.find_desc(desc_name, desc) || !desc)
        return 0;
    return create_under_object(*desc, parent);
}

uint32_t DialogManager::create_under_object(const DialogDesc& desc, DialogObject* parent)
{
    DialogGroup* group = &root;
    // The cast is valid only after the kind check; null or a parent of another kind puts the
    // object in the root.
    if (parent && parent != &root && parent->kind == DialogGroup::kind_group)
        group = static_cast<DialogGroup*>(parent);
    const DialogRect& r = group->rect;
    // The root is known by parent id 0, the value list_of turns back into the root's list.
    return create(desc, group->members, group == &root ? 0 : group->id, pack(r.x1, r.y1),
                  pack(r.x2, r.y2));
}

uint32_t DialogManager::create(const DialogDesc& desc, HandleCollection& children, uint32_t parent,
                               uint32_t top_left, uint32_t bottom_right)
{
    if (nesting_ >= DialogManager::max_nesting) {
        error_handler.error_box("DialogManager :: \"%s\" nests deeper than %d levels\n",
                                desc.name ? desc.name : "", DialogManager::max_nesting);
        return 0;
    }
    // A description below itself would make a tree of every depth up to the
    // cap, doubling with each second child: it is cut off where it repeats.
    for (int i = 0; i < nesting_; ++i) {
        // Compares addresses along the current path: with A holding B and B holding A, the inner A
        // finds itself in creating_[0] and gives 0. Two siblings from one description are allowed,
        // as nesting_ drops after each create.
        if (creating_[i] == &desc) {
            error_handler.error_box("DialogManager :: \"%s\" names itself below itself\n",
                                    desc.name ? desc.name : "");
            return 0;
        }
    }
    DialogObject* o = make_object(desc.kind);
    if (!o)
        return 0;
    // Both registrations come before o->create, because a group creates its children from its
    // description and they need its id as their parent. If the second one fails, the first is
    // undone.
    const uint32_t id = objects.add(&o);
    if (id == 0) {
        delete o;
        return 0;
    }
    o->set_id(id);
    const uint32_t slot = children.add(&o);
    if (slot == 0) {
        objects.remove(id);
        delete o;
        return 0;
    }
    o->set_parent(parent, slot);
    DialogObject::note_help_change();
    creating_[nesting_++] = &desc;
    o->create(desc, top_left, bottom_right);
    --nesting_;
    return id;
}

HandleCollection* DialogManager::list_of(const DialogObject& o)
{
    if (o.parent_id == 0)
        return &root.members;
    DialogGroup* group = nullptr;
    // Null when the parent is no longer in objects; remove then does nothing and bring_to_front
    // stops.
    return find_group(o.parent_id, group) ? &group->members : nullptr;
}

// Ends the life of one object and, for a group, of its members through reset. The group must stay
// in objects until its reset is over, since list_of finds the members' list by the group's id; if
// it were taken out first, the nested removes would find no list and leave the members alive.
void DialogManager::remove(uint32_t id)
{
    DialogObject* o = nullptr;
    if (!find(id, o))
        return;
    HandleCollection* list = list_of(*o);
    if (!list)
        return;
    const uint32_t slot = o->child_slot;
    DialogObject* entry = nullptr;
    // A slot number alone is no proof; the record must be this very object, or another member
    // would be dropped in its place.
    if (!list->get_record(slot, &entry) || entry != o)
        return;
    // The reset clears the ids, and a group's reset removes its members.
    o->reset();
    list->remove(slot);
    objects.remove(id);
    delete o;
    DialogObject::note_help_change();
}

bool DialogManager::find(uint32_t id, DialogObject*& out) const
{
    // Cleared first, so a failed find leaves null and not the caller's old pointer.
    out = nullptr;
    DialogObject* o = nullptr;
    if (id == 0 || !objects.get(id, &o))
        return false;
    out = o;
    return o != nullptr;
}

bool DialogManager::find_kind(uint32_t id, DialogObject*& out, int32_t kind) const
{
    if (find(id, out) && out->kind == kind)
        return true;
    out = nullptr;
    return false;
}

uint32_t DialogManager::find_child(const char* child_name, uint32_t parent_id)
{
    DialogObject* parent = nullptr;
    if (!find(parent_id, parent))
        parent = &root;
    return find_child_in(child_name, parent);
}

uint32_t DialogManager::find_root_child(const char* child_name)
{
    return find_child_in(child_name, &root);
}

uint32_t DialogManager::find_child_in(const char* child_name, DialogObject* parent)
{
    DialogGroup* group = &root;
    if (parent && parent->kind == DialogGroup::kind_group)
        group = static_cast<DialogGroup*>(parent);
    return find_child_by_name(child_name, group->members);
}

uint32_t DialogManager::find_child_by_name(const char* child_name,
                                           const HandleCollection& children) const
{
    // Names are compared by pointer, so o->name must come from the same pool; a name the pool does
    // not hold ends the search before the list is read.
    const char* pooled = dialog_res_sets.find_name(child_name);
    if (!pooled)
        return 0;
    // Looks at direct children only, from the start of the drawing order; of two with the same
    // name, the one drawn first is returned.
    for (uint32_t i = 0; i < children.count(); ++i) {
        DialogObject* o = nullptr;
        if (children.get_record_at(i, &o) && o && o->name == pooled)
            return o->id;
    }
    return 0;
}

void DialogManager::bring_to_front(uint32_t id)
{
    DialogObject* o = nullptr;
    if (!find(id, o))
        return;
    // Up to the root, whose list holds the top-level dialogs.
    while (o) {
        HandleCollection* list = list_of(*o);
        if (!list)
            return;
        // Menus bring themselves forward on every frame: only a move counts.
        const uint32_t at = list->find(o->child_slot);
        // With 3 entries, positions 0 and 1 move, while position 2 is already last and leaves the
        // help serial unchanged.
        if (at + 1 < list->count()) {
            list->move(at, list->count());
            DialogObject::note_help_change();
        }
        if (o->parent_id == 0)
            return;
        // Parents are raised too: a child in front of its siblings would still be covered if its
        // group stayed behind another one.
        DialogObject* parent = nullptr;
        find(o->parent_id, parent);
        o = parent;
    }
}
