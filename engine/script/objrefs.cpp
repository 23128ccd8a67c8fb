#include "engine/script/objrefs.h"

void ZS_objref_release_all(ZS_object* obj) { obj->backRefs = nullptr; }
