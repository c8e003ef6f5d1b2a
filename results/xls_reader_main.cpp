// tallgrass-xls-reader FILE: reads an old Excel workbook (.xls) through FreeXL and writes its
// tables to standard output as xls_stream.h describes. FreeXL is a C parser of a binary format
// (fuzzing finds it reading past its buffers on damaged files), so the program and the companion
// never run it in their own process: this one holds nothing but the file, and a crash or a hang
// here only refuses the file.
#include "xls_stream.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#if defined(__SANITIZE_ADDRESS__)
#define TG_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TG_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// Far beyond what FreeXL needs for the largest sheets the reader accepts (2 million cells).
// Under AddressSanitizer, which reserves terabytes of address space, no limit is set.
void LimitResources()
{
#if !defined(TG_ADDRESS_SANITIZER)
    constexpr rlim_t space = rlim_t { 1 } << 30;
    const rlimit memory { space, space };
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit seconds { 10, 10 };
    ::setrlimit(RLIMIT_CPU, &seconds);
}

bool WriteAll(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, static_cast<std::size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    LimitResources();
    return WriteAll(xls::Encode(xls::ReadWithFreeXl(argv[1]))) ? 0 : 1;
}
