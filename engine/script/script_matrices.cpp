/*
 * Keeps two shared matrices and makes both identity during static initialization.
 */
#include "engine/script/script_matrices.h"

CMatrix ZS_matrices[2];

namespace {
bool ZS_matrices_init() {
  for (CMatrix& m : ZS_matrices) m.setIdentity();
  return true;
}
const bool g_matricesReady = ZS_matrices_init();
}  // namespace
