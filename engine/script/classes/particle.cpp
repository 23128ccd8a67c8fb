/*
 * Manages the life of a particle list: default size and scale at the start, and release of the
 * parent reference and the record vector at the end. Its descriptor names scene_root as the base
 * class and lists both pointer fields that destroy has to let go.
 */
#include "engine/script/classes/particle.h"

#include "engine/script/shared_ops.h"

ZS_object* particle_init(particle* self) {
  self->size = particle_defaultSize;
  for (f32& s : self->scale) s = 1.0f;
  return self;
}

void particle_destroy(particle* self) {
  ZS_objref_unlink(&self->parent);
  // The records are plain words; freeing them also takes the field out of
  // the vector registry before the object's memory goes.
  if (ZS_vector records = self->records) {
    // The element width comes from the vector's own header, so it has to be read before the shrink
    // frees the vector.
    const auto plain = ZS_plainDesc(ZS_vec_header(records)->elementWords);
    // Shrinking by the full count removes every record.
    ZS_vec_shrink(&self->records, plain.words(), ZS_vec_count(records));
  }
}

const ZS_class& particle_class() {
  // The argument builds the scene_root descriptor first, so the base exists before this class
  // refers to it.
  static const ZS_class cls("particle", sizeof(particle), 1, &scene_root_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<particle_init>()},
                                {ZS_slotDestroy, ZS_fn<particle_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_none>()},
                                {particle_slotSpare0, ZS_fn<ZXnop>()},
                                {particle_slotSpare1, ZS_fn<ZXnop>()},
                            },
                            {ZS_pointerField(&particle::parent), ZS_pointerField(&particle::records)});
  return cls;
}
