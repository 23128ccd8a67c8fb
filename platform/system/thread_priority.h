// Scheduling priority of the calling thread.
#pragma once

enum class PLthreadPriority { lowest };

// Best effort: a priority the process may not take leaves the thread as it is.
void PLthreadSetPriority(PLthreadPriority priority);
