#include "app/shell.h"

extern const char kWindowTitle[] = "Bspline curves editor, F1 - switching on/off animationsse2";
