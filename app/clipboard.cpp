#include "app/clipboard.h"

#include "curve/curve_state.h"
#include "editor/curve_text.h"
#include "editor/input.h"

namespace {

// Static, as all the program's memory: the text read off the clipboard, one byte a UTF-16
// unit, and what reading it gave.
struct PasteState {
    char text[kCurveTextMaxInput];
    CurveTextRead read;
};

PasteState paste;

// Any unit beyond ASCII becomes this byte, which the reader refuses wherever it stands, as
// it refuses the character itself.
constexpr char kNotAscii = static_cast<char>(0x80);

// One more than kCurveTextMaxInput where the text is longer: the reader then refuses it
// unread. A block without a terminating zero ends where the block does.
std::uint32_t CopyUnits(const WCHAR* units, SIZE_T count) {
    std::uint32_t length = 0;
    for (; length < count && units[length] != 0; ++length) {
        if (length == kCurveTextMaxInput) return kCurveTextMaxInput + 1;
        const WCHAR unit = units[length];
        paste.text[length] = unit < 0x80 ? static_cast<char>(unit) : kNotAscii;
    }
    return length;
}

// The clipboard's Unicode text copied into paste.text; false where there is none, or the
// clipboard cannot be opened or its block locked. Only the clipboard's own block is read.
bool ReadClipboardText(HWND window, std::uint32_t* length) {
    if (OpenClipboard(window) == 0) return false;
    bool read = false;
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    const WCHAR* units = block != nullptr ? static_cast<const WCHAR*>(GlobalLock(block)) : nullptr;
    if (units != nullptr) {
        *length = CopyUnits(units, GlobalSize(block) / sizeof(WCHAR));
        GlobalUnlock(block);
        read = true;
    }
    CloseClipboard();
    return read;
}

// The one block the program allocates: the clipboard owns it once SetClipboardData takes
// it, and a block that it did not take is freed here. The clipboard is emptied only once
// the new text is ready to take the old one's place.
bool PutClipboardText(HWND window, const char* text, std::uint32_t length) {
    if (OpenClipboard(window) == 0) return false;
    bool taken = false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (length + 1) * sizeof(WCHAR));
    WCHAR* units = block != nullptr ? static_cast<WCHAR*>(GlobalLock(block)) : nullptr;
    if (units != nullptr) {
        for (std::uint32_t i = 0; i < length; ++i) units[i] = static_cast<WCHAR>(text[i]);
        units[length] = 0;
        GlobalUnlock(block);
        EmptyClipboard();
        taken = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    }
    if (block != nullptr && !taken) GlobalFree(block);
    CloseClipboard();
    return taken;
}

}  // namespace

void CopyCurveText(HWND window) {
    char text[kCurveTextMaxWritten];
    const std::uint32_t length = WriteCurveText(curve.controlPoints, text, sizeof text);
    if (!PutClipboardText(window, text, length)) MessageBeep(MB_OK);
}

void PasteCurveText(HWND window) {
    std::uint32_t length = 0;
    if (!ReadClipboardText(window, &length)) {
        MessageBeep(MB_OK);
        return;
    }
    ReadCurveText(paste.text, length, paste.read);
    if (paste.read.code != CurveTextCode::kRead) {
        MessageBeep(MB_OK);
        return;
    }
    PlaceCurve(paste.read.points, {StepKind::kPaste, 0});
}
