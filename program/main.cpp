/*
 * Passes the process arguments to ZXwinMain and returns its exit code.
 */
#include "program/shell.h"

int main(int argc, char** argv) { return ZXwinMain(argc, argv); }
