// The curve's text form: the shared table of texts and answers (tests/cases/
// curve_text_cases.txt, whose head says how it is written), and the text the core writes.
#include "editor/curve_text.h"

#include <doctest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "curve/curve_state.h"

// The table's bytes, built in by tests/CMakeLists.txt.
extern const unsigned char kCurveTextCases[];

namespace {

// Answer indexes this by the numeric value of CurveTextCode, so the order must follow that
// enumeration and a new code needs its name at the same place. The first entry only holds its
// place, since a successful read is worded differently.
const char* const kCodeNames[] = {
    "read",         "too-long",  "broken-percent",  "link-without-curve", "other-part",
    "points-twice", "no-points", "not-two-numbers", "wrong-count"};

struct TableCase {
    int line;
    std::string text;      // the input, unescaped
    std::string expected;  // the answer as the table words it
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One escape from text[at] (a backslash) on; false where the table is malformed.
bool Unescape(const std::string& text, std::size_t& at, std::string& out) {
    if (at + 1 >= text.size()) return false;
    const char kind = text[at + 1];
    at += 2;
    switch (kind) {
        case '\\':
            out += '\\';
            return true;
        case 's':
            out += ' ';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 'x': {
            // Two hex digits must follow: \x25 gives 2 * 16 + 5 = 37, a percent sign.
            if (at + 2 > text.size()) return false;
            const int high = HexDigit(text[at]);
            const int low = HexDigit(text[at + 1]);
            if (high < 0 || low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            at += 2;
            return true;
        }
        case '{': {
            // A repeat: \{5}a adds aaaaa. Something must follow the closing brace, and a count of
            // 0 adds nothing.
            const std::size_t close = text.find('}', at);
            if (close == std::string::npos || close + 1 >= text.size()) return false;
            const int count = std::atoi(text.substr(at, close - at).c_str());
            at = close + 1;
            std::string one;
            // The repeated unit may itself be an escape. It is decoded into one rather than out so
            // that it can be added count times, and nesting multiplies: \{2}\{3}a adds six
            // letters.
            if (text[at] == '\\') {
                if (!Unescape(text, at, one)) return false;
            } else {
                one = text[at++];
            }
            for (int i = 0; i < count; ++i) out += one;
            return true;
        }
    }
    return false;
}

std::vector<TableCase> ReadTable() {
    std::vector<TableCase> cases;
    // The stream is built from a C string, so the table's bytes must end in a zero, and a zero
    // byte wanted in an input has to be written as \x00.
    std::istringstream table(reinterpret_cast<const char*>(kCurveTextCases));
    std::string line;
    for (int number = 1; std::getline(table, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        // The last arrow divides the line, so an input may contain " => " itself but an answer may
        // not.
        const std::size_t arrow = line.rfind(" => ");
        CHECK_MESSAGE(arrow != std::string::npos, "line " << number << " has no =>");
        if (arrow == std::string::npos) continue;
        const std::string written = line.substr(0, arrow);
        std::string text;
        for (std::size_t at = 0; at < written.size();) {
            if (written[at] != '\\') {
                text += written[at++];
                continue;
            }
            if (!Unescape(written, at, text)) {
                // The failure is recorded here, so the case added below with its text cut short
                // cannot let the test pass.
                FAIL_CHECK("line " << number << ": a bad escape");
                break;
            }
        }
        cases.push_back({number, text, line.substr(arrow + 4)});
    }
    return cases;
}

// The result worded as the table words it.
std::string Answer(const CurveTextRead& read) {
    std::ostringstream out;
    if (read.code != CurveTextCode::kRead) {
        out << "refused " << kCodeNames[static_cast<int>(read.code)] << " " << read.index << " "
            << read.refused.begin << "-" << read.refused.end;
        return out.str();
    }
    out << "points ";
    for (int i = 0; i < kControlPointCount; ++i) {
        out << (i > 0 ? ";" : "") << read.points[i].x << "," << read.points[i].y;
    }
    if (read.clamped != 0) {
        out << " clamped";
        for (int i = 0; i < kControlPointCount; ++i) {
            // Bit i stands for point i: a value of 5, binary 101, lists points 0 and 2, with their
            // coordinates as written.
            if ((read.clamped & (1u << i)) != 0) {
                out << " " << i << ":" << read.writtenX[i] << "," << read.writtenY[i];
            }
        }
    }
    return out.str();
}

}  // namespace

TEST_CASE("every text of the shared table reads as the table answers") {
    const std::vector<TableCase> cases = ReadTable();
    // Without this an empty or misread table would run no checks in the loop and pass.
    CHECK(cases.size() > 50);
    for (const TableCase& c : cases) {
        CAPTURE(c.line);
        CurveTextRead read;
        ReadCurveText(c.text.data(), static_cast<std::uint32_t>(c.text.size()), read);
        CHECK(Answer(read) == c.expected);
    }
}

TEST_CASE("each point read keeps the bytes of its pair as written") {
    const std::string text =
        " #points=10%2C20;40,700;500,90;600,700;999,70;999,170;999,470;209,230;129,888\n";
    CurveTextRead read;
    ReadCurveText(text.data(), static_cast<std::uint32_t>(text.size()), read);
    CHECK(read.code == CurveTextCode::kRead);
    CHECK(text.substr(read.pairs[0].begin, read.pairs[0].end - read.pairs[0].begin) == "10%2C20");
    CHECK(text.substr(read.pairs[8].begin, read.pairs[8].end - read.pairs[8].begin) == "129,888");
    // The space and the # take offsets 0 and 1, so the fragment starts at 2; its end is one past
    // the last byte kept, which leaves out the newline.
    CHECK(read.fragment.begin == 2);
    CHECK(read.fragment.end == text.size() - 1);
}

TEST_CASE("the core writes the text that the page's address holds, and reads it back") {
    char out[kCurveTextMaxWritten];
    const std::uint32_t length = WriteCurveText(kInitialCurveState.controlPoints, out, sizeof out);
    CHECK(std::string(out, length) ==
          "points=10,20;40,700;500,90;600,700;999,70;999,170;999,470;209,230;129,888");

    // These include the 16-bit extremes and points outside the frame, to show that writing does
    // not clamp. Reading back is left to the corners below, which lie within the frame and must
    // come back unclamped.
    const PointSet widest = {{-32768, -32768}, {32767, 32767}, {-1, 0},     {1279, 1023}, {0, 0},
                             {-32768, 32767},  {1000, 1000},   {-9999, 99}, {5, -5}};
    const std::uint32_t widestLength = WriteCurveText(widest, out, sizeof out);
    CHECK(
        std::string(out, widestLength) ==
        "points=-32768,-32768;32767,32767;-1,0;1279,1023;0,0;-32768,32767;1000,1000;-9999,99;5,-5");

    const PointSet corners = {{0, 0}, {1279, 0},    {1279, 1023}, {0, 1023}, {640, 512},
                              {1, 1}, {1278, 1022}, {7, 1000},    {1000, 7}};
    const std::uint32_t cornersLength = WriteCurveText(corners, out, sizeof out);
    CurveTextRead read;
    ReadCurveText(out, cornersLength, read);
    CHECK(read.code == CurveTextCode::kRead);
    CHECK(read.clamped == 0);
    for (int i = 0; i < kControlPointCount; ++i) {
        CHECK(read.points[i].x == corners[i].x);
        CHECK(read.points[i].y == corners[i].y);
    }

    // The text for corners takes 70 characters and would fit, yet the call returns 0: the room is
    // compared with the full maximum, not with the length of this text.
    CHECK(WriteCurveText(corners, out, kCurveTextMaxWritten - 1) == 0);
}
