// Object references: fields that point to a script object and are nulled
// when it is deleted.
#pragma once

#include "engine/script/objects.h"

// Sets every reference field registered with the object to null and frees
// its back-reference list (part of deleting an object).
void ZS_objref_release_all(ZS_object* obj);
