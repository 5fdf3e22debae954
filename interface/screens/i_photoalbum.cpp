/*
 * Shows one photo of the snapshot collection at a time and keeps its place in the current number
 * held by Photos, where 0 means no photo. On a visible album update redraws picture and texts from
 * that number, so process just changes the number and leaves the drawing to update. A delete takes
 * two stages: process notes the photo and opens a question, then polls the popup until an answer
 * comes.
 */
#include "screens/i_photoalbum.h"

#include "en2d/DialogObject.h"
#include "ensound/Photos.h"
#include "ilib/Date.h"
#include "ilib/Text400.h"
#include "screens/i_gallerypanel.h"

#include <string>

namespace {

// The file name part of a path.
std::string file_part(const std::string& path)
{
    // Cuts after the last slash of either kind: "shots\a.bmp" gives "a.bmp", and a path without a
    // slash comes back whole.
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

Photos& PhotoAlbum::photos()
{
    return snapshots;
}

bool PhotoAlbum::create(uint32_t parent)
{
    release();
    if (!create_dialog("PhotoAlbum", parent))
        return false;
    photo = find_in(find_in(dialog, "PhotoAlbumPhotoGroup"), "PhotoAlbumPhoto");
    prev_button = find_in(dialog, "PhotoAlbumPrevButton");
    next_button = find_in(dialog, "PhotoAlbumNextButton");
    exit_button = find_in(dialog, "PhotoAlbumExitButton");
    delete_button = find_in(dialog, "PhotoAlbumDelButton");
    number_text = find_in(dialog, "PhotoAlbumNumberText");
    date_text = find_in(dialog, "PhotoAlbumFileDateText");
    firm_name_text = find_in(dialog, "PhotoAlbumFirmNameText");
    firm_description_text = find_in(dialog, "PhotoAlbumFirmDescriptionText");
    return true;
}

void PhotoAlbum::release()
{
    // create calls this first, so a second create starts with no old handles, no open question and
    // no pending delete.
    photo = prev_button = next_button = exit_button = delete_button = 0;
    number_text = date_text = firm_name_text = firm_description_text = spare = 0;
    Menu::release();
    popup.release();
    pending_delete = 0;
}

void PhotoAlbum::update()
{
    if (!is_visible())
        return;
    const bool steps = photos().count() > 1;
    for (uint32_t b : {prev_button, next_button})
        if (steps)
            show_control(b);
        else
            hide_control(b);
    refresh_photo();
    if (popup.is_visible())
        popup.update();
}

void PhotoAlbum::refresh_photo()
{
    Photos& p = photos();
    const int32_t n = Photos::current();
    const PhotoSheet* sheet = n > 0 ? p.get(n) : nullptr;
    if (!sheet) {
        hide_control(photo);
        for (uint32_t t : {number_text, date_text, firm_name_text, firm_description_text})
            set_control_text(t, "");
        return;
    }
    if (DialogObject* o = object_of(photo)) {
        // The folder in the stored path is dropped; the file is taken from game_folder.
        show_texture(*o, p.game_folder + file_part(sheet->path));
        show_control(photo);
    }
    Text400 number;
    number.assign_int(n);
    number.append("/");
    number.append_int(p.count());
    set_control_text(number_text, number.text);
    set_control_text(date_text, date.to_text(date.from_filetime(sheet->file_time), 0, 0));
    set_control_text(firm_name_text, sheet->duzav_name, sizeof sheet->duzav_name - 1);
    set_control_text(firm_description_text, sheet->description, sizeof sheet->description - 1);
}

void PhotoAlbum::process()
{
    if (!is_visible())
        return;
    Photos& p = photos();
    const int32_t n = Photos::current();
    if (clicked(prev_button)) {
        // Steps wrap at both ends: with 5 photos, back from 1 gives 5 and forward from 5 gives 1.
        Photos::set_current(n - 1 <= 0 ? p.count() : n - 1);
    } else if (clicked(next_button)) {
        Photos::set_current(n + 1 > p.count() ? 1 : n + 1);
    } else if (clicked(exit_button)) {
        hide();
        return;
    } else if (clicked(delete_button) && n > 0) {
        // The delete goes by this copy, not by the number that is current when the answer comes.
        pending_delete = n;
        if (popup.create(0)) {
            popup.mode = PopupDialog::mode_question;
            const char* question = section_text("PHOTO", "DelDesc");
            popup.set_text(question ? question : "");
        }
    }
    if (!popup.is_visible() && pending_delete == 0)
        return;
    const int answer = popup.poll_result();
    // An open question without an answer is polled again next time; any other outcome falls
    // through to the reset below.
    if (answer == 0 && popup.is_visible())
        return;
    if (answer == PopupDialog::result_yes && pending_delete > 0) {
        p.delete_photo(pending_delete);
        // A current number past the end moves back to the last photo: 5 becomes 4 when four are
        // left, and 0 when none are, which refresh_photo shows as blank.
        if (Photos::current() > p.count())
            Photos::set_current(p.count());
    }
    popup.release();
    pending_delete = 0;
}
