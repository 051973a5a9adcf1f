/* Preloaded before libfaketime into 32-bit Wine processes. Wine's 32-bit
   Unix side is built with 64-bit time and reads the clock through glibc's
   __clock_gettime64, which libfaketime 0.9.10 does not wrap, so the saver
   would see the real time. This hands the call to the 32-bit
   clock_gettime, which libfaketime does wrap (it binds to libfaketime's,
   the next preloaded library); its 32-bit seconds last until 2038.
   Built with -nostdlib: no header, no C library of the other word size. */
typedef int int32;
typedef long long int64;

struct timespec32 {
    int32 seconds;
    int32 nanoseconds;
};
/* glibc's struct __timespec64 on i386 */
struct timespec64 {
    int64 seconds;
    int32 nanoseconds;
    int32 padding;
};

int clock_gettime(int clock, struct timespec32* time);

int __clock_gettime64(int clock, struct timespec64* time) {
    struct timespec32 t;
    const int result = clock_gettime(clock, &t);
    if (result == 0) {
        time->seconds = t.seconds;
        time->nanoseconds = t.nanoseconds;
        time->padding = 0;
    }
    return result;
}
