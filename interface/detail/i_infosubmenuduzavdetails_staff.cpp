// Page 4 of the hotel details: the firm's staff in figures, the pay level
// and training amount the player steps, and the uniform chooser.
#include "detail/i_infosubmenuduzavdetails.h"
#include "detail/i_infosubmenuduzavdetails_util.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/Staff.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "units/UnitTables.h"

#include <cstdio>
#include <string>

using namespace duzav_details;

namespace {

constexpr const char* info_prefix = "InfoSubMenuDuzavDetailsEmploymentPoliciesInfo";
constexpr const char* star_prefix = "EmploymentPoliciesInfo_SverageServiceQuality_";
// The unit type records whose uniforms the five pictures show.
constexpr int32_t uniform_types[5] = {2, 4, 3, 14, 15};
constexpr int32_t pay_step = 1;
constexpr int32_t training_step = 50;

// Row numbers are padded to two digits, so row 4 with "ButtonPlus" ends in "Info04ButtonPlus";
// find_named then adapts the name to the current layout.
uint32_t info_control(uint32_t group, int row, const char* what)
{
    char plain[128];
    std::snprintf(plain, sizeof plain, "%s%02d%s", info_prefix, row, what);
    return find_named(group, plain);
}

// Jumps to the opposite end however far v overshoots, which suits steps of one: with the range 1
// to 3, 0 becomes 3 and 4 becomes 1.
int32_t wrap(int32_t v, int32_t lo, int32_t hi)
{
    return v < lo ? hi : v > hi ? lo : v;
}

} // namespace

void InfoSubMenuDuzavDetails::find_employment_controls()
{
    const uint32_t panel = panel_groups[4];
    const uint32_t info = find_named(panel, "InfoSubMenuDuzavDetailsEmploymentPoliciesInfoGroup");
    for (int i = 0; i < 5; ++i) {
        info_labels[i] = info_control(info, i + 1, "Text01");
        info_values[i] = info_control(info, i + 1, "Text02");
    }
    // The star pictures are children of the second line's value control, so that control must be
    // found first. It serves as a parent here, and fill_employment writes no text into it.
    const uint32_t stars = info_values[1];
    for (int i = 0; i < 5; ++i) {
        full_stars[i] = find_numbered(stars, (std::string(star_prefix) + "Full").c_str(), i + 1);
        half_stars[i] = find_numbered(stars, (std::string(star_prefix) + "Half").c_str(), i + 1);
        blank_stars[i] = find_numbered(stars, (std::string(star_prefix) + "Blank").c_str(), i + 1);
    }
    pay_plus = info_control(info, 4, "ButtonPlus");
    pay_minus = info_control(info, 4, "ButtonMinus");
    training_plus = info_control(info, 5, "ButtonPlus");
    training_minus = info_control(info, 5, "ButtonMinus");
    const uint32_t u = find_named(panel, "InfoSubMenuDuzavDetailsEmploymentPoliciesUniformGroup");
    set_left = find_named(u, "InfoSubMenuDuzavDetailsEmploymentPoliciesUniformSetButtonL");
    set_right = find_named(u, "InfoSubMenuDuzavDetailsEmploymentPoliciesUniformSetButtonR");
    colour_left = find_named(u, "InfoSubMenuDuzavDetailsEmploymentPoliciesUniformColorButtonL");
    colour_right = find_named(u, "InfoSubMenuDuzavDetailsEmploymentPoliciesUniformColorButtonR");
    apply_button = find_named(u, "InfoSubMenuDuzavDetailsEmploymentPoliciesUniformButtonApply");
    for (int i = 0; i < 5; ++i)
        uniform_pictures[i] =
            find_numbered(u, "InfoSubMenuDuzavDetailsEmploymentPoliciesUniformTexture", i + 1);
}

void InfoSubMenuDuzavDetails::fill_employment()
{
    int32_t n = 0;
    // One pack text serves all the labels by taking the line number as its argument; n advances
    // only for a control that exists.
    for (uint32_t c : info_labels)
        if (object_of(c))
            set_text(c, format_text(text_of("ISM_03_05", "InfoName"), ++n));
    const Firm* f = firm();
    const StaffRoster* roster = f ? f->staff_roster.get() : nullptr;
    // The labels are already set by now, so they show even without a firm or roster, while the
    // values keep their former texts.
    if (!roster)
        return;
    set_text(info_values[0], Misc::int_to_text(roster->total(), 1));
    show_service_stars(roster->average_skill);
    // The product is formed in double and money saturates it beyond 32 bits, so a very large
    // payroll cannot wrap round to a wrong sign.
    set_text(info_values[2],
             money(static_cast<double>(roster->average_salary()) * roster->total()));
    set_text(info_values[3], format_text(text_of("ISM_03_05", "SalaryOffer"), roster->pay_level));
    set_text(info_values[4], Misc::int_to_text(roster->training_amount, 2));
}

// Twenty points make one star. A level of 50 gives v = 2.5: stars 1 and 2 are full, star 3 is half
// because its threshold b is 2.5, and 4 and 5 are blank. A level of 49 gives 2.45 and leaves star
// 3 blank.
void InfoSubMenuDuzavDetails::show_service_stars(float level)
{
    const float v = level / 20.0f;
    for (int i = 1; i <= 5; ++i) {
        const uint32_t full = full_stars[i - 1], half = half_stars[i - 1];
        const uint32_t blank = blank_stars[i - 1];
        const float b = static_cast<float>(i) - 0.5f;
        // The full test has to come first, as a v that reaches i also passes the half threshold.
        // Each branch sets all three pictures, which overlap in meaning, so that one alone remains
        // shown.
        if (v >= static_cast<float>(i)) {
            show_when_inactive(full);
            hide_when_active(half);
            hide_when_active(blank);
        } else if (v >= b) {
            show_when_inactive(half);
            hide_when_active(full);
            hide_when_active(blank);
        } else {
            hide_when_active(full);
            hide_when_active(half);
            show_when_inactive(blank);
        }
    }
}

void InfoSubMenuDuzavDetails::show_uniforms()
{
    const UnitTypeRes* types = unit_res.unit_type;
    // A saved uniform outside the sets and colours names no picture.
    if (uniform_set < 1 || uniform_set > 3 || uniform_colour < 1 || uniform_colour > 4)
        return;
    for (int i = 0; i < 5; ++i) {
        DialogObject* o = object_of(uniform_pictures[i]);
        const UnitTypeRow* t = types ? types->row(uniform_types[i]) : nullptr;
        // A missing control or type record skips this picture only; the others are still updated.
        if (!o || !t)
            continue;
        char picture[96];
        // The picture's name is the unit type's name followed by the choice, so set 2 in colour 3
        // ends in "_s2_c3".
        std::snprintf(picture, sizeof picture, "%s_s%d_c%d",
                      name_of(t->head.name, sizeof t->head.name).c_str(), uniform_set,
                      uniform_colour);
        o->set_picture_by_name(picture);
    }
}

// Pay and training steps go to the roster at once. The uniform arrows change only the menu's own
// choice and its pictures; the firm is given that choice when the apply button is clicked.
void InfoSubMenuDuzavDetails::process_employment()
{
    Firm* f = firm();
    StaffRoster* roster = f ? f->staff_roster.get() : nullptr;
    struct Step
    {
        uint32_t control;
        int32_t pay, training;
    };
    // Each entry moves one value and leaves 0 for the other, and the 0 tells the loop which setter
    // to skip.
    const Step steps[] = {{pay_plus, pay_step, 0},
                          {pay_minus, -pay_step, 0},
                          {training_plus, 0, training_step},
                          {training_minus, 0, -training_step}};
    for (const Step& s : steps) {
        if (!clicked_or_held(s.control))
            continue;
        if (roster && s.pay != 0)
            roster->set_pay_level(Misc::clamp(roster->pay_level + s.pay, StaffRoster::min_pay_level,
                                              StaffRoster::max_pay_level));
        // Clamping lets a step end on the limit instead of being refused: an amount of 20 stepped
        // down by 50 gives -30 and is set to 0.
        if (roster && s.training != 0)
            roster->set_training_budget(
                Misc::clamp(roster->training_amount + s.training, 0, StaffRoster::max_training));
        // At most one step is taken per call, and the uniform buttons are not looked at in the
        // same call, even when there is no roster to change.
        return;
    }
    if (clicked(set_left)) {
        uniform_set = wrap(uniform_set - 1, 1, 3);
        show_uniforms();
    } else if (clicked(set_right)) {
        uniform_set = wrap(uniform_set + 1, 1, 3);
        show_uniforms();
    } else if (clicked(colour_left)) {
        uniform_colour = wrap(uniform_colour - 1, 1, 4);
        show_uniforms();
    } else if (clicked(colour_right)) {
        uniform_colour = wrap(uniform_colour + 1, 1, 4);
        show_uniforms();
    } else if (clicked(apply_button) && f &&
               (uniform_set != f->uniform_style || uniform_colour != f->uniform_variant)) {
        // An apply click gets here only if the choice differs from the firm's present uniform. The
        // new choice is stored first and then put into effect.
        f->set_staff_uniform(uniform_set, uniform_colour);
        f->apply_staff_uniform();
    }
}
