// How the stress driver gives up: one line that says what went wrong, and exit code 1.
#pragma once

[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
