#include "tests/stress/failure.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void Fail(const char* format, ...) {
    std::fflush(stdout);
    std::fputs("FAIL: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::exit(1);
}
