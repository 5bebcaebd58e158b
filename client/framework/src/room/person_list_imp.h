// CVynPersonListImp: the adapter of the person-list control, as far as the play table calls it. Watchers
// and referees who come and go are added to and taken from the list shown.
#pragma once

#include <framework/person.h>
#include <framework/room_imp.h>

class CVynPersonListImp : public VRoomImp {
public:
    virtual void AddPersonItem(PersonRecord* person) = 0;
    virtual void RemovePersonItem(PersonRecord* person) = 0;
};
