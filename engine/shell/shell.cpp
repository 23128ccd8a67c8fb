/*
 * The program entry ignores its arguments and returns exit code 0.
 */
#include "engine/shell/shell.h"

int ZXwinMain(int, char**) { return 0; }
