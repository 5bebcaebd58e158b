/*
 * Keeps one process-wide, unowned pointer to the services, null until set.
 */
#include "playerlist/landlord_services.h"

namespace {

LandlordServices* g_services = nullptr;

} // namespace

LandlordServices* GetLandlordServices() {
    return g_services;
}

void SetLandlordServices(LandlordServices* services) {
    g_services = services;
}
