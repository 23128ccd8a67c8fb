// Whether an address lies in the calling thread's stack.
#pragma once

// True for addresses inside the calling thread's stack, including the frames
// that AddressSanitizer moves off the stack for use-after-return checks.
bool PLonThreadStack(const void* address);
