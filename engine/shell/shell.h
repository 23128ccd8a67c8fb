// The shell of the game program: entry, start-up, window and frame loop.
#pragma once

// The program entry; returns the process exit code.
int ZXwinMain(int argc, char** argv);
