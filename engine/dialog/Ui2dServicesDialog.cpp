/*
 * Passes the 2D layer's dialog requests on to the global dialog manager and the global resource
 * sets, and keeps no state of its own.
 */
#include "dialog/Ui2dServicesDialog.h"

#include "dialog/DialogManager.h"
#include "en2d/DialogResSets.h"

Ui2dServicesDialog ui2d_services_dialog;

void Ui2dServicesDialog::layer_reset()
{
    dialog_manager.draw();
}

bool Ui2dServicesDialog::dialog_query_root()
{
    return dialog_manager.wants_keyboard();
}

void Ui2dServicesDialog::dialog_process()
{
    dialog_manager.process();
}

int Ui2dServicesDialog::dialog_res_sets_load()
{
    return dialog_res_sets.load() ? 1 : 0;
}

void Ui2dServicesDialog::dialog_res_sets_free()
{
    dialog_res_sets.free();
}

int Ui2dServicesDialog::dialog_load_descs()
{
    // The caller gets a constant 1: the outcome of init is not passed on.
    dialog_manager.init();
    return 1;
}

void Ui2dServicesDialog::dialog_clear()
{
    dialog_manager.clear();
}

bool Ui2dServicesDialog::dialog_root_left_held()
{
    return dialog_manager.root_left_held();
}

void Ui2dServicesDialog::dialog_bring_to_front(uint32_t id)
{
    dialog_manager.bring_to_front(id);
}
