// The steps of the input being run, kept so that a failed check can show how the
// editor got there.
#pragma once

#include "tests/fuzz/step.h"

void BeginTrace();
void RecordStep(const Step& step);

// Prints the complaint and the steps so far as code, then aborts, so that libFuzzer
// keeps the input as a finding.
[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
