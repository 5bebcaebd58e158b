// What the landlord player list asks of the application object: the players, the local player, level
// names, the lobby's current directory, the skin set, the style library and the table window's list
// colour. The application object sets itself here when it starts.
#pragma once

#include <framework/person.h>
#include <platform/base.h>

#include <string>
#include <vector>

class CTableShowElements;

class LandlordServices {
public:
    virtual ~LandlordServices() = default;
    // The application's players, in list order.
    virtual std::vector<PersonRecord*> Players() = 0;
    virtual PersonRecord* Me() = 0;
    // Copies the player's level name from the launch data's level names.
    virtual void SetLevelName(PersonRecord* person) = 0;
    // The lobby's current directory; empty when not given.
    virtual std::string CurrentDirectory() = 0;
    virtual CTableShowElements& ShowElements() = 0;
    virtual HINSTANCE StyleLibrary() = 0;
    // The table window's skin colour 103, the player list's background.
    virtual COLORREF PersonListBkColor() = 0;
};

LandlordServices* GetLandlordServices();
void SetLandlordServices(LandlordServices* services);
