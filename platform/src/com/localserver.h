// The class table's side of local servers (comserver.h).
#pragma once

#include "platform/com.h"

namespace plat::local {

// A class object of a running copy, or of the program LocalServer32 names, started now.
HRESULT ClassObject(REFCLSID clsid, REFIID riid, void** ppv);
// Offers a registered class object on its socket; the class table's cookie names it.
HRESULT Offer(REFCLSID clsid, IUnknown* factory, DWORD cookie);
void Withdraw(DWORD cookie);

} // namespace plat::local
