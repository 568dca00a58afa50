// The board's write, wrapped around newlib's semihosting one (the link's
// --wrap=_write). QEMU's semihosting fails a write without telling why: the
// error number it then gives is the one its last call left (isatty's "not a
// character device", say). A failed write that leaves the host's number as
// it was gives no reason, and errno is 0, so that the program reports the
// failure without a wrong one.
#include <cerrno>
#include <cstddef>

extern "C" int __real__write(int file, const void *buffer, std::size_t length);
extern "C" int __wrap__write(int file, const void *buffer, std::size_t length);

namespace {

// The error number of the semihosting host's last call (SYS_ERRNO).
int hostErrno() {
    int number = 0;
    asm volatile("movs r0, #0x13\n\tmovs r1, #0\n\tbkpt 0xab\n\tmov %0, r0"
                 : "=r"(number)
                 :
                 : "r0", "r1", "memory");
    return number;
}

} // namespace

extern "C" int __wrap__write(int file, const void *buffer, std::size_t length) {
    const int before = hostErrno();
    const int written = __real__write(file, buffer, length);
    if (written <= 0 && length > 0 && errno == before) {
        errno = 0;
    }
    return written;
}
