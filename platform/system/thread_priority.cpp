/*
 * Puts the calling thread under SCHED_IDLE and ignores a refusal.
 */
#include "platform/system/thread_priority.h"

#include <pthread.h>
#include <sched.h>

void PLthreadSetPriority(PLthreadPriority) {
  sched_param param{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
}
