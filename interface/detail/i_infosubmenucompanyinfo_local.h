// What the company page's two sources share: control look-up by the
// layout's names, the label alternatives and the money texts.
#pragma once

#include <cstdint>

class InfoSubMenuCompanyInfo;
struct ScenarioRow;

namespace company_info {

constexpr int money_style = 2;

// A direct child by its plain name, "_1280" added outside the 1024 x 768 mode.
uint32_t child(uint32_t parent, const char* plain);
// The same with the name made from a format holding one number.
uint32_t numbered_child(uint32_t parent, const char* format, int n);
// Children 1..count of the names the format makes with their numbers.
void bind_numbered(uint32_t parent, const char* format, uint32_t* out, int count);
bool is_text(uint32_t control);
// Each label found takes the next alternative of the text, counting from 1.
void fill_labels(const uint32_t* controls, int count, const char* section, const char* key);
// Money in style 2; the second text set for a negative amount when asked.
void set_money(uint32_t control, int32_t value, bool red_when_negative);
// The record of the scenario being played; none in a free game.
const ScenarioRow* played_scenario();

void bind_finance_controls(InfoSubMenuCompanyInfo& m);
void clear_finance_controls(InfoSubMenuCompanyInfo& m);

} // namespace company_info
