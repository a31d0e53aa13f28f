// The frame filled by 256-bit stores; built with AVX, so called only where the processor
// has it (bench/x86/native_floor_fills_x86.cpp).
#pragma once

void FillAvxStores();
