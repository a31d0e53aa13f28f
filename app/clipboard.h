// The curve's text (editor/curve_text.h) on the Windows clipboard, as Unicode text: Ctrl+C
// puts it there, Ctrl+V places the curve of a text or page link found there as one step
// that undo takes back. Whatever else the clipboard holds, or where another program keeps
// it open, the paste changes nothing and beeps, as Windows does for input it refuses.
#pragma once
#include "app/shell.h"

void CopyCurveText(HWND window);
void PasteCurveText(HWND window);
