#include "firms/FirmClient.h"

#include <cstring>

FirmClient firm_client;

void FirmClient::set_host(const char* name)
{
    std::strncpy(host, name ? name : "", host_size);
    host[host_size] = '\0';
}
