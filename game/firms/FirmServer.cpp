#include "firms/FirmServer.h"

FirmServer firm_server;
