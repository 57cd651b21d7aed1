/* A clock that moves a minute between any two reads of the local time:
 * preloaded (LD_PRELOAD) over a test program, it puts localtime_r and
 * localtime in front of the C library's and hands each call the time it
 * asks for plus one minute for every earlier call. A test whose result
 * depends on the minute the wall clock shows fails under it at once, where
 * it would otherwise fail only when its reads happen to fall on either side
 * of a minute. scripts/test.sh runs the test programs under it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <time.h>

typedef struct tm* (*LocaltimeR)(const time_t*, struct tm*);
typedef struct tm* (*Localtime)(const time_t*);

static long reads;

static time_t moved(const time_t* t) { return *t + 60 * __atomic_fetch_add(&reads, 1, __ATOMIC_RELAXED); }

struct tm* localtime_r(const time_t* t, struct tm* out) {
    const LocaltimeR real = (LocaltimeR)dlsym(RTLD_NEXT, "localtime_r");
    const time_t when = moved(t);
    return real(&when, out);
}

struct tm* localtime(const time_t* t) {
    const Localtime real = (Localtime)dlsym(RTLD_NEXT, "localtime");
    const time_t when = moved(t);
    return real(&when);
}
