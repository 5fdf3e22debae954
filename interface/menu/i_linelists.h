// The line lists of the build browsers: picture buttons three to a line in
// one of six lists of a panel, five fixed ones of 1 to 5 lines and one that
// scrolls, of which the list manager shows the smallest that fits the
// entries. A click, a hover and the pointer leaving every button become
// calls on the manager, whose derived class says what the entries are.
// The family is written once over a naming: the dialog-name prefix, the
// caption controls and the process-wide hover flag, so that each browser's
// instance finds its own controls ("<prefix>OneLineList", ...) and keeps
// its own flag.
#pragma once

#include "en2d/DialogObject.h"
#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

class DialogObject;

namespace line_lists {

constexpr int list_kinds = 6;      // 0..4 the fixed lists, 5 the scrolling one
constexpr int max_lines = 5;       // of a fixed list
constexpr int columns = 3;         // buttons to a line
constexpr int max_values = 120;    // collected by a fill, per kind
constexpr int32_t text_size = 256; // of the manager's texts
constexpr int32_t unset = -1;      // a button value never assigned

// The number words of the list controls, 0 to 5.
extern const char* const list_words[list_kinds];
// The line controls of the fixed lists, 0 to 4.
extern const char* const line_words[max_lines];

// The name "<prefix><suffix>" in out (cut to fit).
const char* name_of(char* out, size_t size, const char* prefix, const char* suffix);
// The child of the control named "<prefix><suffix>"; 0 when none.
uint32_t child(uint32_t control, const char* prefix, const char* suffix);
// The list that fits the count: 0 for up to 3 entries (and none), 1 to 6,
// 2 to 9, 3 to 12, 4 to 15, else 5.
int list_for_count(int32_t n);
// The scrolling list's rows for the count: (n - 1) / 3 + 1, 0 for none.
int32_t lines_for_count(int32_t n);

} // namespace line_lists

template <class N> class LineLists;
template <class N> class LineList;

// One line of three entry buttons, each with its picture and caption.
template <class N> class LineListLine : public Menu
{
public:
    LineList<N>* owner = nullptr;
    int32_t first_index = 0;
    uint32_t buttons[line_lists::columns] = {};
    uint32_t pictures[line_lists::columns] = {};
    uint32_t captions[line_lists::columns] = {};
    int32_t values[line_lists::columns] = {line_lists::unset, line_lists::unset, line_lists::unset};

    ~LineListLine() override { LineListLine::release(); }
    void release() override;
    void process() override;

    // The line's buttons under the control; every button hidden.
    void bind(LineList<N>* list, uint32_t line_control, int32_t first);
    void set_entry(int32_t column, int32_t value);
    int32_t entry(int32_t column) const;
    int32_t index_of(int32_t value) const;
    DialogObject* button(int32_t column) const;
    void unhighlight_all();
    void highlight(int32_t column);
    void clear();
};

// A list of entries on lines, with the caption of its hovered or selected
// entry. The index of an entry is its 0-based place: line i / 3, column i % 3.
template <class N> class LineList : public Menu
{
public:
    LineLists<N>* manager = nullptr;
    uint32_t caption = 0;
    // A naming with four captions adds the style line, the body and the
    // second body, which its own caption hook fills.
    uint32_t more_captions[3] = {};
    int32_t selected = -1;
    int32_t hovered = -1;

    virtual void bind(LineLists<N>* m, uint32_t control);
    virtual void clear_entries() = 0;
    virtual int32_t capacity() const = 0;
    virtual int32_t line_count() const = 0;
    virtual void clear_selection();
    virtual void select(int32_t index);
    virtual void click(int32_t index);
    virtual void leave();
    virtual void hover(int32_t index);
    virtual void set_entry(int32_t index, int32_t value);
    virtual int32_t entry(int32_t index) const;
    virtual int32_t index_of(int32_t value) const;
    virtual DialogObject* button(int32_t index) const;

    // The caption shows the hovered entry's name, else the selected one's.
    void refresh_caption();
    void process() override;

protected:
    // The captions of the list word ("One" .. "Many") under the control.
    void bind_captions(uint32_t control, const char* word);
    // The line of an entry index, none outside the list.
    virtual LineListLine<N>* line_at(int32_t line) const = 0;
    virtual void unhighlight_lines() = 0;
    // Runs the lines' process between the hover flag's clear and test.
    virtual void process_lines() = 0;
};

// The five fixed lists of 1 to 5 lines.
template <class N> class FixedLineList : public LineList<N>
{
public:
    uint32_t line_controls[line_lists::max_lines] = {};
    std::unique_ptr<LineListLine<N>> lines[line_lists::max_lines];
    int lines_wanted = 1;

    explicit FixedLineList(int line_count_) : lines_wanted(line_count_) {}
    ~FixedLineList() override { FixedLineList::release(); }
    void release() override;
    void bind(LineLists<N>* m, uint32_t control) override;
    void clear_entries() override;
    int32_t capacity() const override { return lines_wanted * line_lists::columns; }
    int32_t line_count() const override { return lines_wanted; }
    int32_t index_of(int32_t value) const override;

protected:
    LineListLine<N>* line_at(int32_t line) const override;
    void unhighlight_lines() override;
    void process_lines() override;
};

// A row of the scrolling list: one line in a dialog of its own.
template <class N> class LinePanel : public ListRecord
{
public:
    LineListLine<N> line;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override { line.process(); }
};

// The list of any length: rows of lines in a scroll list.
template <class N> class ManyLineList : public LineList<N>
{
public:
    ScrollList scroll;
    int32_t count = 0;

    ~ManyLineList() override { ManyLineList::release(); }
    void release() override;
    void bind(LineLists<N>* m, uint32_t control) override;
    void clear_entries() override;
    int32_t capacity() const override { return count; }
    int32_t line_count() const override { return line_lists::lines_for_count(count); }
    void set_entry(int32_t index, int32_t value) override;
    int32_t entry(int32_t index) const override;
    int32_t index_of(int32_t value) const override;
    DialogObject* button(int32_t index) const override;
    void set_count(int32_t n);

    static ListRecord* make_panel(Menu& list);

protected:
    LineListLine<N>* line_at(int32_t line) const override;
    void unhighlight_lines() override;
    void process_lines() override { scroll.process(); }
};

// The manager of a panel's six lists, bound to its "<prefix>ListManager"
// control. A derived manager lists the entries and answers the events.
template <class N> class LineLists : public Menu
{
public:
    Menu* host = nullptr;
    uint32_t list_controls[line_lists::list_kinds] = {};
    std::unique_ptr<LineList<N>> lists[line_lists::list_kinds];
    int current = -1;
    int32_t current_count = -1;
    int32_t selected = -1;

    ~LineLists() override { LineLists::release(); }
    // Forgets the control; the dialog system keeps it.
    void release() override;
    void process() override;

    virtual void fill() = 0;
    virtual void on_click(int32_t index) = 0;
    virtual void on_leave() = 0;
    virtual void on_hover(int32_t index) = 0;
    virtual void entry_name(int32_t value, char* out, int32_t size) = 0;
    virtual void picture_key(int32_t value, char* out, int32_t size) = 0;
    virtual void fallback_key(int32_t value, char* out, int32_t size) = 0;

    void init(Menu* host_menu, uint32_t control);
    void use_count(int32_t n);
    // A fill's last steps: the values shown and the choice selected; false
    // when it is not among them.
    bool show_values(const int32_t* values, int32_t n, int32_t choice);
    void show_list(int k);
    void reset();
    void clear_selection();
    void select(int32_t index);
    void set_entry(int32_t index, int32_t value);
    int32_t entry(int32_t index) const;
    int32_t index_of(int32_t value) const;
    DialogObject* button(int32_t index) const;
    LineList<N>* current_list() const;
    int32_t count() const { return current_count; }
};

// ---- the lines

template <class N> void LineListLine<N>::release()
{
    owner = nullptr;
    for (int c = 0; c < line_lists::columns; ++c) {
        buttons[c] = pictures[c] = captions[c] = 0;
        values[c] = line_lists::unset;
    }
    // The line's control belongs to its list or panel.
    dialog = 0;
    Menu::release();
}

template <class N>
void LineListLine<N>::bind(LineList<N>* list, uint32_t line_control, int32_t first)
{
    static constexpr const char* button_names[line_lists::columns] = {
        "LineFirstButton", "LineSecondButton", "LineThirdButton"};
    owner = list;
    dialog = line_control;
    first_index = first;
    for (int c = 0; c < line_lists::columns; ++c) {
        buttons[c] = line_lists::child(line_control, N::prefix, button_names[c]);
        pictures[c] = line_lists::child(buttons[c], N::prefix, "ButtonTexture");
        captions[c] = line_lists::child(buttons[c], N::prefix, "ButtonText");
        values[c] = line_lists::unset;
        set_entry(c, 0);
    }
}

template <class N> void LineListLine<N>::set_entry(int32_t column, int32_t value)
{
    if (column < 0 || column >= line_lists::columns || values[column] == value)
        return;
    values[column] = value;
    DialogObject* b = object_of(buttons[column]);
    if (!b)
        return;
    if (value == 0) {
        b->hide();
        return;
    }
    b->show();
    LineLists<N>* m = owner ? owner->manager : nullptr;
    char name[line_lists::text_size] = {}, key[line_lists::text_size] = {},
         fallback[line_lists::text_size] = {};
    if (m) {
        m->entry_name(value, name, sizeof name);
        m->picture_key(value, key, sizeof key);
        m->fallback_key(value, fallback, sizeof fallback);
    }
    DialogObject* picture = object_of(pictures[column]);
    const bool found = picture && set_button_textures(picture, 0, 1, key, fallback);
    if (found) {
        picture->show();
        if (object_of(captions[column])) {
            hide_control(captions[column]);
            set_control_text(captions[column], "");
        }
    } else {
        hide_control(pictures[column]);
        if (object_of(captions[column])) {
            show_control(captions[column]);
            set_control_text(captions[column], name);
        }
    }
}

template <class N> int32_t LineListLine<N>::entry(int32_t column) const
{
    return column >= 0 && column < line_lists::columns ? values[column] : 0;
}

template <class N> int32_t LineListLine<N>::index_of(int32_t value) const
{
    for (int c = 0; c < line_lists::columns; ++c)
        if (values[c] == value)
            return first_index + c;
    return -1;
}

template <class N> DialogObject* LineListLine<N>::button(int32_t column) const
{
    return column >= 0 && column < line_lists::columns ? object_of(buttons[column]) : nullptr;
}

template <class N> void LineListLine<N>::unhighlight_all()
{
    for (uint32_t b : buttons)
        if (DialogObject* o = object_of(b))
            o->set_option_flag1(false);
}

template <class N> void LineListLine<N>::highlight(int32_t column)
{
    unhighlight_all();
    if (DialogObject* o = button(column))
        o->set_option_flag1(true);
}

template <class N> void LineListLine<N>::clear()
{
    unhighlight_all();
    for (int c = 0; c < line_lists::columns; ++c)
        set_entry(c, 0);
}

template <class N> void LineListLine<N>::process()
{
    for (int c = 0; c < line_lists::columns && owner; ++c) {
        DialogObject* b = object_of(buttons[c]);
        if (!b)
            continue;
        if (b->left_released())
            owner->click(first_index + c);
        // A click may have refilled the lists and hidden the button.
        if (DialogObject* again = object_of(buttons[c]); again && again->mouse_over())
            owner->hover(first_index + c);
    }
}

// ---- the lists

template <class N> void LineList<N>::bind(LineLists<N>* m, uint32_t control)
{
    manager = m;
    dialog = control;
    selected = hovered = -1;
}

template <class N> void LineList<N>::clear_selection()
{
    unhighlight_lines();
    selected = hovered = -1;
    refresh_caption();
}

template <class N> void LineList<N>::select(int32_t index)
{
    clear_selection();
    selected = index;
    if (index >= 0)
        if (LineListLine<N>* l = line_at(index / line_lists::columns))
            l->highlight(index % line_lists::columns);
    refresh_caption();
}

template <class N> void LineList<N>::click(int32_t index)
{
    if (manager)
        manager->on_click(index);
}

template <class N> void LineList<N>::leave()
{
    if (manager)
        manager->on_leave();
    hovered = -1;
    refresh_caption();
}

template <class N> void LineList<N>::hover(int32_t index)
{
    if (manager)
        manager->on_hover(index);
    hovered = index;
    refresh_caption();
    N::hover = 1;
}

template <class N> void LineList<N>::set_entry(int32_t index, int32_t value)
{
    if (index < 0 || index >= capacity())
        return;
    if (LineListLine<N>* l = line_at(index / line_lists::columns))
        l->set_entry(index % line_lists::columns, value);
}

template <class N> int32_t LineList<N>::entry(int32_t index) const
{
    if (index < 0)
        return 0;
    const LineListLine<N>* l = line_at(index / line_lists::columns);
    return l ? l->entry(index % line_lists::columns) : 0;
}

template <class N> int32_t LineList<N>::index_of(int32_t) const
{
    return -1;
}

template <class N> DialogObject* LineList<N>::button(int32_t index) const
{
    if (index < 0)
        return nullptr;
    const LineListLine<N>* l = line_at(index / line_lists::columns);
    return l ? l->button(index % line_lists::columns) : nullptr;
}

template <class N> void LineList<N>::bind_captions(uint32_t control, const char* word)
{
    char suffix[64];
    caption = line_lists::child(control, N::prefix,
                                line_lists::name_of(suffix, sizeof suffix, word, "LineListText"));
    if constexpr (requires { N::four_captions; }) {
        static constexpr const char* more[3] = {"LineListTextTwo", "LineTextBody",
                                                "LineTextBodyTwo"};
        for (int i = 0; i < 3; ++i)
            more_captions[i] = line_lists::child(
                control, N::prefix, line_lists::name_of(suffix, sizeof suffix, word, more[i]));
    }
}

template <class N> void LineList<N>::refresh_caption()
{
    int32_t value = hovered != -1 ? entry(hovered) : 0;
    if (value <= 0)
        value = selected != -1 ? entry(selected) : 0;
    if constexpr (requires { N::four_captions; }) {
        N::refresh_captions(*this, value);
        return;
    }
    if (!object_of(caption))
        return;
    char name[line_lists::text_size] = {};
    if (value > 0 && manager)
        manager->entry_name(value, name, sizeof name);
    set_control_text(caption, name);
}

template <class N> void LineList<N>::process()
{
    N::hover = 0;
    process_lines();
    if (!N::hover)
        leave();
}

// ---- the fixed lists

template <class N> void FixedLineList<N>::release()
{
    for (auto& l : lines)
        l.reset();
    for (uint32_t& c : line_controls)
        c = 0;
    this->caption = 0;
    std::fill(std::begin(this->more_captions), std::end(this->more_captions), 0u);
    this->manager = nullptr;
    this->dialog = 0;
    Menu::release();
}

template <class N> void FixedLineList<N>::bind(LineLists<N>* m, uint32_t control)
{
    LineList<N>::bind(m, control);
    if (!control)
        return;
    for (int i = lines_wanted - 1; i >= 0; --i) {
        line_controls[i] = line_lists::child(control, N::prefix, line_lists::line_words[i]);
        if (!line_controls[i])
            continue;
        lines[i] = std::make_unique<LineListLine<N>>();
        lines[i]->bind(this, line_controls[i], i * line_lists::columns);
    }
    this->bind_captions(control, line_lists::list_words[lines_wanted - 1]);
}

template <class N> void FixedLineList<N>::clear_entries()
{
    for (int i = lines_wanted - 1; i >= 0; --i)
        if (lines[i])
            lines[i]->clear();
}

template <class N> int32_t FixedLineList<N>::index_of(int32_t value) const
{
    for (int i = lines_wanted - 1; i >= 0; --i)
        if (lines[i])
            if (const int32_t k = lines[i]->index_of(value); k != -1)
                return k;
    return -1;
}

template <class N> LineListLine<N>* FixedLineList<N>::line_at(int32_t line) const
{
    return line >= 0 && line < lines_wanted ? lines[line].get() : nullptr;
}

template <class N> void FixedLineList<N>::unhighlight_lines()
{
    for (auto& l : lines)
        if (l)
            l->unhighlight_all();
}

template <class N> void FixedLineList<N>::process_lines()
{
    for (int i = lines_wanted - 1; i >= 0; --i)
        if (lines[i])
            lines[i]->process();
}

// ---- the scrolling list

template <class N> bool LinePanel<N>::create(uint32_t parent)
{
    char name[64];
    line_lists::name_of(name, sizeof name, N::prefix, "LinePanel");
    release();
    if (!create_row_dialog(name, parent))
        return false;
    return ListRecord::create(parent);
}

template <class N> void LinePanel<N>::release()
{
    line.release();
    ListRecord::release();
}

template <class N> ListRecord* ManyLineList<N>::make_panel(Menu&)
{
    return new LinePanel<N>();
}

template <class N> void ManyLineList<N>::release()
{
    scroll.release();
    count = 0;
    this->caption = 0;
    std::fill(std::begin(this->more_captions), std::end(this->more_captions), 0u);
    this->manager = nullptr;
    this->dialog = 0;
    Menu::release();
}

template <class N> void ManyLineList<N>::bind(LineLists<N>* m, uint32_t control)
{
    LineList<N>::bind(m, control);
    if (!control)
        return;
    scroll.init(make_panel, line_lists::child(control, N::prefix, "ManyLineListWindow"),
                line_lists::child(control, N::prefix, "ManyLineListSlider"),
                line_lists::child(control, N::prefix, "ManyLineListUpButton"),
                line_lists::child(control, N::prefix, "ManyLineListDownButton"), 0, 0, 0);
    this->bind_captions(control, line_lists::list_words[line_lists::list_kinds - 1]);
    this->refresh_caption();
}

template <class N> void ManyLineList<N>::clear_entries()
{
    for (int32_t i = 0; i < scroll.row_count(); ++i)
        if (LineListLine<N>* l = line_at(i))
            l->clear();
}

template <class N> void ManyLineList<N>::set_count(int32_t n)
{
    count = n;
    scroll.set_row_count(line_lists::lines_for_count(n));
    for (int32_t i = 0; i < scroll.row_count(); ++i) {
        ListRecord* r = nullptr;
        if (!scroll.get_row(i, r) || !r)
            continue;
        auto* panel = static_cast<LinePanel<N>*>(r);
        // A row keeps its line while it stays bound to the same place.
        if (panel->line.owner != this || panel->line.dialog != panel->dialog)
            panel->line.bind(this, panel->dialog, i * line_lists::columns);
    }
}

template <class N> void ManyLineList<N>::set_entry(int32_t index, int32_t value)
{
    if (index >= 0 && index < count)
        LineList<N>::set_entry(index, value);
}

template <class N> int32_t ManyLineList<N>::entry(int32_t index) const
{
    return index >= 0 && index < count ? LineList<N>::entry(index) : 0;
}

template <class N> int32_t ManyLineList<N>::index_of(int32_t value) const
{
    for (int32_t i = 0; i < scroll.row_count(); ++i)
        if (const LineListLine<N>* l = line_at(i))
            if (const int32_t k = l->index_of(value); k != -1)
                return k;
    return -1;
}

template <class N> DialogObject* ManyLineList<N>::button(int32_t index) const
{
    return index >= 0 && index < count ? LineList<N>::button(index) : nullptr;
}

template <class N> LineListLine<N>* ManyLineList<N>::line_at(int32_t line) const
{
    ListRecord* r = nullptr;
    if (line < 0 || line >= scroll.row_count() || !scroll.get_row(line, r) || !r)
        return nullptr;
    return &static_cast<LinePanel<N>*>(r)->line;
}

template <class N> void ManyLineList<N>::unhighlight_lines()
{
    for (int32_t i = 0; i < scroll.row_count(); ++i)
        if (LineListLine<N>* l = line_at(i))
            l->unhighlight_all();
}

// ---- the manager

template <class N> void LineLists<N>::release()
{
    for (auto& l : lists)
        l.reset();
    for (uint32_t& c : list_controls)
        c = 0;
    host = nullptr;
    current = -1;
    current_count = -1;
    selected = -1;
    dialog = 0;
    Menu::release();
}

template <class N> void LineLists<N>::init(Menu* host_menu, uint32_t control)
{
    host = host_menu;
    dialog = control;
    if (!control)
        return;
    for (int k = 0; k < line_lists::list_kinds; ++k) {
        char suffix[64];
        line_lists::name_of(suffix, sizeof suffix, line_lists::list_words[k], "LineList");
        list_controls[k] = line_lists::child(control, N::prefix, suffix);
        if (!list_controls[k])
            continue;
        if (k < line_lists::max_lines)
            lists[k] = std::make_unique<FixedLineList<N>>(k + 1);
        else
            lists[k] = std::make_unique<ManyLineList<N>>();
        lists[k]->bind(this, list_controls[k]);
    }
    hide_control(list_controls[line_lists::list_kinds - 1]);
    current = -1;
    current_count = -1;
    use_count(0);
    selected = -1;
}

template <class N> void LineLists<N>::use_count(int32_t n)
{
    if (n == current_count)
        return;
    current_count = n;
    const int k = line_lists::list_for_count(n);
    if (k == line_lists::list_kinds - 1) {
        show_list(k);
        if (lists[k])
            static_cast<ManyLineList<N>*>(lists[k].get())->set_count(n);
    } else {
        show_list(k);
    }
    clear_selection();
}

template <class N> bool LineLists<N>::show_values(const int32_t* values, int32_t n, int32_t choice)
{
    use_count(n);
    bool matched = false;
    for (int32_t i = 0; i < n; ++i) {
        set_entry(i, values[i]);
        if (values[i] != 0 && values[i] == choice) {
            select(i);
            matched = true;
        }
    }
    return matched;
}

template <class N> void LineLists<N>::show_list(int k)
{
    if (k == current)
        return;
    current = k;
    for (int i = 0; i < line_lists::list_kinds; ++i) {
        if (!lists[i])
            continue;
        if (i == k)
            lists[i]->show();
        else
            lists[i]->hide();
    }
}

template <class N> void LineLists<N>::reset()
{
    use_count(0);
    for (auto& l : lists)
        if (l)
            l->clear_entries();
}

template <class N> void LineLists<N>::clear_selection()
{
    if (LineList<N>* l = current_list())
        l->clear_selection();
    selected = -1;
}

template <class N> void LineLists<N>::select(int32_t index)
{
    if (LineList<N>* l = current_list())
        l->select(index);
    selected = index;
}

template <class N> void LineLists<N>::set_entry(int32_t index, int32_t value)
{
    if (LineList<N>* l = current_list())
        l->set_entry(index, value);
}

template <class N> int32_t LineLists<N>::entry(int32_t index) const
{
    const LineList<N>* l = current_list();
    return l ? l->entry(index) : 0;
}

template <class N> int32_t LineLists<N>::index_of(int32_t value) const
{
    const LineList<N>* l = current_list();
    return l ? l->index_of(value) : -1;
}

template <class N> DialogObject* LineLists<N>::button(int32_t index) const
{
    const LineList<N>* l = current_list();
    return l ? l->button(index) : nullptr;
}

template <class N> LineList<N>* LineLists<N>::current_list() const
{
    return current >= 0 && current < line_lists::list_kinds ? lists[current].get() : nullptr;
}

template <class N> void LineLists<N>::process()
{
    if (LineList<N>* l = current_list())
        l->process();
}
