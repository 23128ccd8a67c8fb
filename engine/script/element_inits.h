// Element initializers for the leaf records of type descriptors: each sets up
// the string fields (capacity, empty) or fixed values of a zeroed element.
//
// Offsets count 32-bit cells from the element's start: the records these
// serve hold only 32-bit values and strings, so "cell 33" is byte 132.
#pragma once

void ZS_elem_init_cap64(void* element);       // string at the start: capacity 64
void ZS_elem_init_cap100(void* element);      // string at the start: capacity 100
void ZS_elem_init_cap254(void* element);      // string at the start: capacity 254
void ZS_elem_init_cap12(void* element);       // 52-cell record: string at cell 33, capacity 12
void ZS_elem_init_fill40(void* element);      // 40 cells of 16
void ZS_elem_init_fill60(void* element);      // 60 cells of 16
void ZS_elem_init_cap254_at4(void* element);  // string at cell 1: capacity 254
void ZS_elem_init_cap64_at8(void* element);   // string at cell 2: capacity 64
void ZS_elem_init_cap16(void* element);       // string at the start: capacity 16
void ZS_elem_init_cap12_at32(void* element);  // string at cell 8: capacity 12
void ZS_elem_init_cap32x2(void* element);     // strings at cells 0 and 9: capacity 32 each
void ZS_elem_init_cap32(void* element);       // string at the start: capacity 32
void ZS_elem_init_cap32x3(void* element);     // strings at cells 0, 9 and 18: capacity 32 each
