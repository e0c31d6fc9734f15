// Loaded before the C library (LD_PRELOAD) into a copy of the program, it
// makes the kernel refuse the notices that name the process of each write
// to a file (fanotify_init fails with EPERM, as in a sandbox that forbids
// them): writes are then told without their writer (inotify).
#include <cerrno>

extern "C" int fanotify_init(unsigned int, unsigned int)
{
    errno = EPERM;
    return -1;
}
