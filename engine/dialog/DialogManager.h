// The one owner of every dialog object: a slot table addressed by ids
// (slot << 16 | serial), the root group that covers the screen and under
// which every dialog hangs, creation from named descriptions, look-up by id
// and by name, removal with the children, and the frame's input and draw
// passes.
#pragma once

#include "dialog/DialogGroup.h"
#include "ilib/CollectionR.h"

#include <cstdint>

struct DialogDesc;
class KeyState;
class DialogText;
class DialogTextScroll;
class DialogModel;
class DialogTrace;
class DialogSlider;
class DialogProgress;
class DialogPieChart;
class DialogBarChartH;
class DialogBarChartV;
class DialogBarGraph;
class DialogLineGraph;
class DialogLine;
class DialogQuad;

class DialogManager
{
public:
    static constexpr uint32_t root_flags = 0x062212F6;
    // Descriptions inside descriptions: deeper ones are refused, so that
    // groups naming one another as children cannot nest until the stack
    // runs out.
    static constexpr int max_nesting = 32;

    CollectionR objects; // DialogObject* records
    DialogGroup root;    // id 0, not in the slot table
    // The backdrop behind every window, which the interface names: the
    // pointer events it receives are the game world's, those no window
    // took. Null while there is none; the root stands in for it then.
    DialogObject* world = nullptr;
    DialogObject& world_dialog() { return world ? *world : root; }

    DialogManager() = default;
    ~DialogManager() { clear(); }
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // Start-up and after every display-mode change (after clear).
    void init();
    // Deletes every object; init must run before the next creation.
    void clear();
    // The frame's input pass over the queued events of key_state.
    void process();
    void process(const KeyState& keys);
    bool wants_keyboard();
    void draw();
    uint32_t help_target();
    // The keyboard goes to this dialog under the root (the root's input
    // child); a group's own input child takes it from there.
    void focus_dialog(DialogObject* object);

    // Creation: the new object's id, or 0 when nothing was created.
    uint32_t create_from_desc(const char* desc_name, uint32_t parent_id);
    uint32_t create_in(const DialogDesc& desc, uint32_t parent_id);
    uint32_t create_in_root(const char* desc_name);
    uint32_t create_desc_in_root(const DialogDesc& desc);
    uint32_t create_under(const char* desc_name, DialogObject* parent);
    uint32_t create_under_object(const DialogDesc& desc, DialogObject* parent);
    uint32_t create(const DialogDesc& desc, HandleCollection& children, uint32_t parent,
                    uint32_t top_left, uint32_t bottom_right);

    // Removal and look-up.
    void remove(uint32_t id);
    bool find(uint32_t id, DialogObject*& out) const;
    bool find_kind(uint32_t id, DialogObject*& out, int32_t kind) const;
    // Kinds 2 to 15; each kind's find is defined beside its case in the factory.
    bool find_group(uint32_t id, DialogGroup*& out) const;
    bool find_text(uint32_t id, DialogText*& out) const;
    bool find_text_scroll(uint32_t id, DialogTextScroll*& out) const;
    bool find_model(uint32_t id, DialogModel*& out) const;
    bool find_trace(uint32_t id, DialogTrace*& out) const;
    bool find_slider(uint32_t id, DialogSlider*& out) const;
    bool find_progress(uint32_t id, DialogProgress*& out) const;
    bool find_pie_chart(uint32_t id, DialogPieChart*& out) const;
    bool find_bar_chart_h(uint32_t id, DialogBarChartH*& out) const;
    bool find_bar_chart_v(uint32_t id, DialogBarChartV*& out) const;
    bool find_bar_graph(uint32_t id, DialogBarGraph*& out) const;
    bool find_line_graph(uint32_t id, DialogLineGraph*& out) const;
    bool find_line(uint32_t id, DialogLine*& out) const;
    bool find_quad(uint32_t id, DialogQuad*& out) const;
    template <class T> bool find_as(uint32_t id, T*& out, int32_t kind) const
    {
        DialogObject* o = nullptr;
        const bool found = find_kind(id, o, kind);
        out = static_cast<T*>(o);
        return found;
    }
    uint32_t find_child(const char* child_name, uint32_t parent_id);
    uint32_t find_root_child(const char* child_name);
    uint32_t find_child_in(const char* child_name, DialogObject* parent);
    uint32_t find_child_by_name(const char* child_name, const HandleCollection& children) const;
    uint32_t object_count() const { return objects.used_count(); }

    // Moves the object, and each group above it, to the front of its list.
    void bring_to_front(uint32_t id);

    // Queries on the root's button words: anywhere on the screen.
    bool root_left_pressed() { return root.left_pressed(); }
    bool root_left_held() { return root.left_held(); }
    bool root_left_released() { return root.left_released(); }
    bool root_left_quick_click() { return root.left_quick_click(); }
    bool root_right_pressed() { return root.right_pressed(); }
    bool root_right_held() { return root.right_held(); }
    bool root_right_released() { return root.right_released(); }
    bool root_right_quick_click() { return root.right_quick_click(); }
    bool root_middle_pressed() { return root.middle_pressed(); }
    bool root_middle_held() { return root.middle_held(); }
    bool root_middle_released() { return root.middle_released(); }
    bool root_middle_quick_click() { return root.middle_quick_click(); }

private:
    // The object of a kind for a description; none outside 1..15.
    static DialogObject* make_object(int32_t kind);
    void dispatch(const KeyStateEvent& e);
    // The child list the object is entered in; none when its parent went.
    HandleCollection* list_of(const DialogObject& o);

    bool ready_ = false;
    int nesting_ = 0;
    // The last help target and the help serial it was walked at.
    bool help_known_ = false;
    uint32_t help_serial_ = 0;
    uint32_t help_answer_ = 0;
    const DialogDesc* creating_[max_nesting] = {}; // the descriptions being made, outermost first
};

extern DialogManager dialog_manager;
