// The statistics of the object runtime: the live-object counter of the
// statistics page and the two statistics-log counters.
#pragma once

// After every frame: the live-object count onto the page; with the log on,
// the object count and every registered vector into the log.
void ZS_obj_stats();
