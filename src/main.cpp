#include "hamming.hpp"
#include "polynomial.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Reports the last write error on standard error; returns the exit status for it.
static int reportWriteError() {
    const int error = errno;
    // A failure to report the failure has nowhere left to go.
    if (error != 0) {
        (void)std::fprintf(stderr, "hamming: write error: %s\n", std::strerror(error));
    } else {
        (void)std::fputs("hamming: write error\n", stderr);
    }
    return 1;
}

// Flushes and closes standard output and reports whether everything written
// reached it: a run whose output was lost must not end in success. Some file
// systems report a failed write only when the file is closed.
static int checkOutputWritten() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return reportWriteError();
    }
    if (std::fclose(stdout) != 0) {
        return reportWriteError();
    }
    return 0;
}

int main() {
    const char message[] = "421.417.395.423";
    constexpr std::int32_t messageLength = sizeof message - 1;
    static_assert(messageLength <= maxMessageBytes,
                  "the message's codeword does not fit in hchar_a");

    const std::int32_t dataBitCount = messageLength * bitsPerByte;
    const std::int32_t parityBitCount = countParityBits(dataBitCount);
    const std::int32_t codeLength = dataBitCount + parityBitCount;

    placeDataBits(message, messageLength, codeLength);
    for (std::int32_t p = 0; p < parityBitCount; ++p) {
        setParityBits(p, codeLength);
    }
    printPolynomial(codeLength);
    return checkOutputWritten();
}
