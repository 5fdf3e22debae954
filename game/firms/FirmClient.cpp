#include "firms/FirmClient.h"

FirmClient firm_client;
