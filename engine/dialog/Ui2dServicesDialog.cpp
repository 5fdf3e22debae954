#include "dialog/Ui2dServicesDialog.h"

#include "dialog/DialogManager.h"

Ui2dServicesDialog ui2d_services_dialog;

bool Ui2dServicesDialog::dialog_root_left_held()
{
    return dialog_manager.root_left_held();
}

void Ui2dServicesDialog::dialog_bring_to_front(uint32_t id)
{
    dialog_manager.bring_to_front(id);
}
