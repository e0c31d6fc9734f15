// Loaded before the C library (LD_PRELOAD) into a copy of the program, it
// makes the file system refuse every lock of an open file (F_OFD_SETLK,
// F_OFD_SETLKW, F_OFD_GETLK) as one without them does, with ENOLCK; every
// other call goes through untouched.
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

bool refused(int cmd) { return cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW || cmd == F_OFD_GETLK; }

int passOn(const char* name, int fd, int cmd, void* arg)
{
    using Fcntl = int (*)(int, int, ...);
    const auto real = reinterpret_cast<Fcntl>(dlsym(RTLD_NEXT, name));
    return real(fd, cmd, arg);
}

int shim(const char* name, int fd, int cmd, va_list ap)
{
    void* const arg = va_arg(ap, void*);
    if (refused(cmd)) {
        errno = ENOLCK;
        return -1;
    }
    return passOn(name, fd, cmd, arg);
}

} // namespace

extern "C" int fcntl(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    const int rc = shim("fcntl", fd, cmd, ap);
    va_end(ap);
    return rc;
}

extern "C" int fcntl64(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    const int rc = shim("fcntl64", fd, cmd, ap);
    va_end(ap);
    return rc;
}
