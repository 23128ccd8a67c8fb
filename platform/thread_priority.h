// Scheduling priority of the calling thread.
#pragma once

enum class PLthreadPriority { lowest, timeCritical };

// Best effort: a priority the process may not take (real-time scheduling
// without the right to it) leaves the thread as it is.
void PLthreadSetPriority(PLthreadPriority priority);
