// Capturing the next device object the player moves, for the key-binding
// editor.
//
// The editor asks with ZXinputRequestCapture in its frame; the frame loop
// then runs ZXinputCaptureChange in the next frame, before the poll, and the
// editor's next request returns what that found. The frame loop's side of
// this is the capture fields of the shell's state (ZXshell).
#pragma once

#include "base/types.h"

// True when an object changed since the capture began: a button went down,
// an absolute axis moved more than 8000 from where it stood, or a relative
// axis moved more than 10. Gives its device slot and object index (the "+"
// half of an axis for a positive movement).
bool ZXinputCaptureChange(u32* device, u32* object);
// Asks for a capture in the next frame; when one ran in the previous frame,
// returns its result with the device slot and object index.
bool ZXinputRequestCapture(u32* device, u32* object);
// A new start: the next capture begins afresh.
void ZXinputResetCapture();
