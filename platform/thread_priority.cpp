/*
 * Maps the lowest priority to SCHED_IDLE and the other to the top of SCHED_RR, ignoring a refusal.
 */
#include "platform/thread_priority.h"

#include <pthread.h>
#include <sched.h>

void PLthreadSetPriority(PLthreadPriority priority) {
  sched_param param{};
  if (priority == PLthreadPriority::lowest) {
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    return;
  }
  param.sched_priority = sched_get_priority_max(SCHED_RR);
  pthread_setschedparam(pthread_self(), SCHED_RR, &param);
}
