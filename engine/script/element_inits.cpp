/*
 * Prepares strings and fixed values inside raw records through one helper that turns a cell number
 * into an address. The elements must already be large enough for the cells named here.
 */
#include "engine/script/element_inits.h"

#include "engine/script/strings.h"
#include "engine/script/vectors.h"

namespace {
void stringAt(void* element, int cell, u8 capacity) {
  // The addition is on a u32 pointer, so cells scale by 4: cell 8 is byte 32.
  ZS_str_init(reinterpret_cast<ZS_string*>(static_cast<u32*>(element) + cell), capacity);
}
}  // namespace

void ZS_elem_init_cap64(void* e) { stringAt(e, 0, 64); }
void ZS_elem_init_cap100(void* e) { stringAt(e, 0, 100); }
void ZS_elem_init_cap254(void* e) { stringAt(e, 0, 254); }
void ZS_elem_init_cap12(void* e) { stringAt(e, 33, 12); }
// The value comes before the count: 40 cells take 160 bytes.
void ZS_elem_init_fill40(void* e) { ZS_fill(e, 16, 40); }
void ZS_elem_init_fill60(void* e) { ZS_fill(e, 16, 60); }
void ZS_elem_init_cap254_at4(void* e) { stringAt(e, 1, 254); }
void ZS_elem_init_cap64_at8(void* e) { stringAt(e, 2, 64); }
void ZS_elem_init_cap16(void* e) { stringAt(e, 0, 16); }
void ZS_elem_init_cap12_at32(void* e) { stringAt(e, 8, 12); }
void ZS_elem_init_cap32x2(void* e) {
  stringAt(e, 0, 32);
  // The first string occupies cells 0 to 8, 36 bytes, so the second starts at cell 9.
  stringAt(e, 9, 32);
}
void ZS_elem_init_cap32(void* e) { stringAt(e, 0, 32); }
void ZS_elem_init_cap32x3(void* e) {
  stringAt(e, 0, 32);
  stringAt(e, 9, 32);
  stringAt(e, 18, 32);
}
