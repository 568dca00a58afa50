#include "hamming.hpp"
#include "polynomial.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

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

// Windows opens the standard streams in text mode, which would write each
// newline as CR LF; binary mode gives the same bytes as everywhere else. A
// stream that cannot be switched is closed or invalid, and the write check at
// the end reports it.
static void useBinaryOutput() {
#ifdef _WIN32
    (void)_setmode(_fileno(stdout), _O_BINARY);
    (void)_setmode(_fileno(stderr), _O_BINARY);
#endif
}

int main() {
    useBinaryOutput();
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
