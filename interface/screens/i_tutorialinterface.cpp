/*
 * Ties the tutorial's step to the drawing of its dialog group; when no group is found, create()
 * still succeeds but no step is hooked.
 */
#include "screens/i_tutorialinterface.h"

#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "flow/Tutorial.h"

bool TutorialInterface::create(uint32_t parent)
{
    if (!create_dialog("TutorialInterface", parent))
        return false;
    DialogGroup* g = nullptr;
    if (dialog_manager.find_group(dialog, g))
        g->draw_hook = &TutorialInterface::run_tutorial_frame;
    return true;
}

void TutorialInterface::run_tutorial_frame(DialogGroup&)
{
    tutorial.frame();
}
