// The "Bug Report" dialog, shown by the dialog program: its string table,
// its controls in dialog units, and its behaviour.
#include "en/CrashReport.h"

#include "win32/MsgBox.h"
#include "win32/Win32Types.h"
#include "window/DialogBox.h"

namespace {

// The program's string table, numbers 1 to 6.
constexpr const char* strings[] = {
    nullptr,
    "An error report can be created to provide us with the necessary information to fix this "
    "problem. If you choose to send this report, it will automatically be added to our error "
    "report database. \n\nThis report is anonymous and confidential.",
    "This application has encountered an error. We apologize for any inconvenience. ",
    "Please provide any relevant details about what was happening when the problem occurred:",
    "View Bug Report",
    "Email (Optional) :",
    "Send",
};

// These ids tie together the controls table, init_dialog, which fills in the captions, and
// dialog_proc, which reacts to the buttons and reads the fields.
constexpr int id_centred = 1002;
constexpr int id_text = 1005;
constexpr int id_view = 1007;
constexpr int id_details = 1012;
constexpr int id_description = 1010;
constexpr int id_email_label = 1013;
constexpr int id_email = 1000;
constexpr int id_send = plat::dialog_id_ok;

// The layout keeps a margin of 7 units: 7 + 169 + 7 = 183 across, and the send button ends at 200
// + 14 = 214, 7 short of 221.
constexpr int dialog_width = 183;
constexpr int dialog_height = 221;

// The last value is the text limit of an edit field, one less than the member dialog_proc reads it
// into, which leaves room for the closing zero.
const plat::DialogControl controls[] = {
    {id_centred, plat::DialogKind::text_centred, 7, 7, 169, 22, 0},
    {id_text, plat::DialogKind::text, 7, 32, 169, 50, 0},
    {id_view, plat::DialogKind::button, 7, 82, 169, 11, 0},
    {id_details, plat::DialogKind::text, 7, 101, 169, 17, 0},
    {id_description, plat::DialogKind::edit_multiline, 7, 118, 169, 57,
     CrashReport::description_size - 1},
    {id_email_label, plat::DialogKind::text, 7, 182, 65, 12, 0},
    {id_email, plat::DialogKind::edit, 76, 182, 100, 12, CrashReport::email_size - 1},
    {id_send, plat::DialogKind::default_button, 67, 200, 50, 14, 0},
};

} // namespace

const char* CrashReport::string_text(int number)
{
    // Slot 0 is null so that a string's number is also its index. The table has 7 entries, so 1 to
    // 6 are accepted, while 0, 7 and negative numbers give null.
    if (number < 1 || number >= static_cast<int>(sizeof strings / sizeof strings[0]))
        return nullptr;
    return strings[number];
}

const plat::DialogControl* CrashReport::dialog_controls(int* count)
{
    *count = static_cast<int>(sizeof controls / sizeof controls[0]);
    return controls;
}

void CrashReport::init_dialog(plat::DialogBox& box)
{
    box.set_text(id_centred, string_text(2));
    box.set_text(id_text, string_text(1));
    box.set_text(id_details, string_text(3));
    box.set_text(id_email_label, string_text(5));
    box.set_text(id_view, string_text(4));
    box.set_text(id_send, string_text(6));
    box.set_focus(id_send);
}

void CrashReport::dialog_proc(plat::DialogBox& box, uint32_t message, int control, void* user)
{
    // The callback has no object of its own; run_dialog passes its this pointer as user.
    auto* report = static_cast<CrashReport*>(user);
    if (message == plat::dialog_init) {
        init_dialog(box);
        return;
    }
    if (message != plat::dialog_command)
        return;
    switch (control) {
    case id_view:
        // Viewing the report does not end the dialog, so the user can still send or cancel
        // afterwards.
        plat::message_box(box.window(), report->dialog_text_ ? report->dialog_text_ : "",
                          "Tavrin Call Stack", plat::mb_ok | plat::mb_iconerror);
        break;
    case id_send:
        // Both fields are copied into the object before the dialog ends, because send() takes them
        // from there. Cancelling leaves them as they were.
        box.get_text(id_email, report->email, email_size);
        box.get_text(id_description, report->description, description_size);
        box.end(1);
        break;
    case plat::dialog_id_cancel:
        box.end(0);
        break;
    default:
        break;
    }
}

int CrashReport::run_dialog(const char* report_text)
{
    if (plat::is_headless())
        return 0;
    // Only the pointer is kept, and the view button reads it while the dialog runs, so it is set
    // before run and the text must outlive the dialog.
    dialog_text_ = report_text;
    plat::DialogBox box;
    int count = 0;
    const plat::DialogControl* list = dialog_controls(&count);
    int result = box.run("Bug Report", dialog_width, dialog_height, list, count, dialog_proc, this);
    // Only the send button's 1 counts as consent; any other result becomes 0.
    return result == 1 ? 1 : 0;
}
