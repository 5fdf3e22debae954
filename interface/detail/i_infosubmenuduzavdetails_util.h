// What the hotel details pages share: names of the current layout, texts of
// the pack, money and text sets of text controls.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>
#include <string>

struct PackageEntry;

namespace duzav_details {

// The control under the parent by its plain name, with "_1280" in the large layouts.
uint32_t find_named(uint32_t parent, const char* plain);
// The same for a name built from a prefix and a number of two digits.
uint32_t find_numbered(uint32_t parent, const char* prefix, int n, const char* suffix = "");
// The pack's text; empty when missing.
const char* text_of(const char* section, const char* key);
void set_text(uint32_t control, const char* text);
inline void set_text(uint32_t control, const std::string& text)
{
    set_text(control, text.c_str());
}
// Text set n of a text control.
void set_text_set(uint32_t control, uint32_t set);
// Clicked this frame, or held longer than a quick click (the step repeats).
bool clicked_or_held(uint32_t control);
void show_if(uint32_t control, bool shown);
// Shown when not active, hidden when active: a control touched only on a change.
void show_when_inactive(uint32_t control);
void hide_when_active(uint32_t control);
bool is_group(uint32_t control);
// Money as "$1,234" or "($1,234)"; beyond 32 bits the amount saturates.
const char* money(double amount);
int32_t saturate(double amount);
// A fixed-width name without its terminator.
std::string name_of(const char* slot, size_t width);
// The text with its first "%d" standing for n and its first "%s" for s (the pack's
// literal formats are no printf formats).
std::string fill_literal(const char* format, int32_t n, const char* s = nullptr);
// The literal of our own section, as the pack words it.
const char* literal(const char* key);
// A package entry's description: its item's text with its two values and layout.
std::string entry_text(const PackageEntry& e);

} // namespace duzav_details
