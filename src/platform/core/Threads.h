#pragma once
// Whether this build can start threads. A browser build without shared memory cannot: there
// the job system and the asset loader run their work on the main thread, each job when its
// handle is completed and each load when it is submitted, with every other guarantee kept.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define COILRUN_NO_THREADS 1
#else
#define COILRUN_NO_THREADS 0
#endif
