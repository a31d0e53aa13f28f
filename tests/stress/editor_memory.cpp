#include "tests/stress/editor_memory.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "tests/stress/failure.h"

namespace {

// Control points, directions and the animation flag: what the editor holds from the
// start, before its first frame has touched the evaluator's part of the record.
constexpr std::size_t kStartValuesSize = offsetof(CurveState, animating) + 1;

HANDLE OpenEditorProcess(const EditorWindow& editor) {
    const HANDLE process =
        OpenProcess(PROCESS_VM_READ | PROCESS_QUERY_INFORMATION, FALSE, editor.processId);
    if (process == nullptr) {
        Fail("cannot open the editor's process %lu (error %lu)", editor.processId, GetLastError());
    }
    return process;
}

// Static data lives in the writable pages of the program's image.
bool MayHoldStaticData(const MEMORY_BASIC_INFORMATION& region) {
    const DWORD writable =
        PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return region.State == MEM_COMMIT && region.Type == MEM_IMAGE &&
           (region.Protect & writable) != 0 && (region.Protect & PAGE_GUARD) == 0;
}

void CountMatches(HANDLE process, const MEMORY_BASIC_INFORMATION& region,
                  const unsigned char* pattern, int& matches, std::uintptr_t& address) {
    std::vector<unsigned char> bytes(region.RegionSize);
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, region.BaseAddress, bytes.data(), bytes.size(), &read)) {
        return;
    }
    for (SIZE_T offset = 0; offset + kStartValuesSize <= read; offset += alignof(CurveState)) {
        if (std::memcmp(bytes.data() + offset, pattern, kStartValuesSize) == 0) {
            ++matches;
            address = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + offset;
        }
    }
}

}  // namespace

std::uintptr_t LocateCurveRecord(const EditorWindow& editor) {
    const HANDLE process = OpenEditorProcess(editor);
    unsigned char pattern[kStartValuesSize];
    std::memcpy(pattern, &kInitialCurveState, kStartValuesSize);

    int matches = 0;
    std::uintptr_t address = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (auto* next = static_cast<unsigned char*>(nullptr);
         VirtualQueryEx(process, next, &region, sizeof region) == sizeof region;
         next = static_cast<unsigned char*>(region.BaseAddress) + region.RegionSize) {
        if (MayHoldStaticData(region)) CountMatches(process, region, pattern, matches, address);
    }
    CloseHandle(process);
    if (matches != 1) {
        Fail(
            "found the editor's start-of-run curve record %d times instead of once: has it "
            "had input already?",
            matches);
    }
    return address;
}

CurveState ReadCurveRecord(const EditorWindow& editor, std::uintptr_t address) {
    const HANDLE process = OpenEditorProcess(editor);
    CurveState record;
    SIZE_T read = 0;
    const bool ok = ReadProcessMemory(process, reinterpret_cast<const void*>(address), &record,
                                      sizeof record, &read) &&
                    read == sizeof record;
    const DWORD error = GetLastError();
    CloseHandle(process);
    if (!ok)
        Fail("cannot read the editor's curve record at 0x%08lX (error %lu)",
             static_cast<unsigned long>(address), error);
    return record;
}
