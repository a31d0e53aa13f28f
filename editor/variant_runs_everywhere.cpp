// VariantRunsHere for a processor family that declares no processor check (no
// editor/<isa>/variant_check_<isa>.cpp.in): every processor of such a family has all that
// each of its variants needs, so every variant runs everywhere.
#include "editor/variant.h"

bool VariantRunsHere() { return true; }
