// A planted overflow of a buffer on the stack, for the stack protector: a
// copy of more bytes than the buffer holds must end the run with the
// protector's report before the function returns. The copy goes through a
// pointer, whose length and callee the compiler cannot see, so that neither
// it nor a fortified memcpy catches the overflow first.
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

void *(*volatile copy)(void *, const void *, std::size_t) = std::memcpy;

void copyInto(const char *text, std::size_t length) {
    char buffer[8];
    copy(buffer, text, length);
    std::printf("%.8s\n", buffer);
}

} // namespace

int main() {
    static const char text[] = "more than the eight bytes of the buffer";
    volatile std::size_t length = sizeof text;
    copyInto(text, length);
    return 0;
}
