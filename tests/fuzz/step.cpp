#include "tests/fuzz/step.h"

#include <cinttypes>

#include "curve/curve_state.h"

namespace {

constexpr int kArgumentCounts[] = {
    1,  // kMove: position
    1,  // kPress: position
    1,  // kPressOnMarker: point index, modulo the point count
    0,  // kRelease
    1,  // kKeyDown: virtual-key code
    0,  // kF1
    0,  // kAnimateStep
    0,  // kRenderScene
    4,  // kDrawLine: x0, y0, x1, y1
    3,  // kFillSpan: a, b, y
    1,  // kPickAt: position
    2,  // kDrawMarker: packed point, index (low 8 bits)
    3,  // kTouchPress: x, y, radius
    1,  // kUndoRedo: which key, modulo 3
    1,  // kPlaceCurve: the seed of the nine points (CurveFromSeed)
};
static_assert(sizeof kArgumentCounts / sizeof kArgumentCounts[0] ==
                  static_cast<int>(Operation::kCount),
              "one argument count per operation");

inline std::int32_t Signed(std::uint32_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

Step DecodeStep(ByteReader& reader) {
    Step step{};
    const int opcode = reader.Take8() % static_cast<int>(Operation::kCount);
    step.operation = static_cast<Operation>(opcode);
    for (int i = 0; i < kArgumentCounts[opcode]; ++i) step.arguments[i] = reader.Take32();
    return step;
}

void PrintStep(std::FILE* out, const Step& step) {
    const std::uint32_t* a = step.arguments;
    switch (step.operation) {
        case Operation::kMove:
            std::fprintf(out, "HandleMove(0x%08" PRIX32 ");\n", a[0]);
            break;
        case Operation::kPress:
            std::fprintf(out, "HandlePress(0x%08" PRIX32 ");\n", a[0]);
            break;
        case Operation::kPressOnMarker:
            std::fprintf(out, "// a press on the square of point %" PRIu32 "\n",
                         a[0] % kControlPointCount);
            break;
        case Operation::kRelease:
            std::fprintf(out, "HandleRelease();\n");
            break;
        case Operation::kKeyDown:
            std::fprintf(out, "HandleKeyDown(0x%" PRIX32 ");\n", a[0]);
            break;
        case Operation::kF1:
            std::fprintf(out, "HandleKeyDown(kKeyF1);\n");
            break;
        case Operation::kAnimateStep:
            std::fprintf(out, "AnimateStep();\n");
            break;
        case Operation::kRenderScene:
            std::fprintf(out, "RenderScene();\n");
            break;
        case Operation::kDrawLine:
            std::fprintf(out, "DrawLine(%" PRId32 ", %" PRId32 ", %" PRId32 ", %" PRId32 ");\n",
                         Signed(a[0]), Signed(a[1]), Signed(a[2]), Signed(a[3]));
            break;
        case Operation::kFillSpan:
            std::fprintf(out, "FillSpan(%" PRId32 ", %" PRId32 ", %" PRId32 ");\n", Signed(a[0]),
                         Signed(a[1]), Signed(a[2]));
            break;
        case Operation::kPickAt:
            std::fprintf(out, "PickAt(0x%08" PRIX32 ");\n", a[0]);
            break;
        case Operation::kDrawMarker:
            std::fprintf(out, "DrawMarker(0x%08" PRIX32 ", %" PRIu32 ");\n", a[0], a[1] & 0xFF);
            break;
        case Operation::kTouchPress:
            std::fprintf(
                out, "HandlePress(NearestMarkerPixel({%" PRId32 ", %" PRId32 "}, %" PRId32 "));\n",
                Signed(a[0]), Signed(a[1]), Signed(a[2]));
            break;
        case Operation::kUndoRedo:
            std::fprintf(out, "HandleKeyDown(%s);\n",
                         a[0] % 3 == 0   ? "kKeyZ, kModifierCtrl"
                         : a[0] % 3 == 1 ? "kKeyY, kModifierCtrl"
                                         : "kKeyZ, kModifierCtrl | kModifierShift");
            break;
        case Operation::kPlaceCurve:
            std::fprintf(out, "// PlaceCurve of CurveFromSeed(0x%08" PRIX32 "), as a paste\n",
                         a[0]);
            break;
        case Operation::kCount:
            break;
    }
}
