// Plain fills of the whole frame buffer with the background value, written in the usual
// ways, so that the clear can be measured against the fastest of them on this machine.
#pragma once

// Each fill writes every pixel of frameBuffer with kBackgroundColour.
void FillStdFill();
void FillRepStos();
void FillSse2Stores();
void FillStreamingStores();

// Only in the native benchmarks: glibc's wmemset fills 32-bit units, and the 256-bit
// store loop needs AVX, which the Windows programs use nowhere but in the 8-lane evaluator.
void FillWmemset();
void FillAvxStores();
