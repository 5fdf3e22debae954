#include "dialog/Ui2dServicesDialog.h"

Ui2dServicesDialog ui2d_services_dialog;
