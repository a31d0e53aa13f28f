#include "editor/curve_text.h"

#include "editor/input.h"
#include "raster/frame.h"

namespace {

constexpr char kKey[] = "points";
constexpr std::uint32_t kKeyLength = sizeof kKey - 1;
constexpr std::uint32_t kLargestWritten = 2147483647;

// The decoded curve text, and for each of its bytes the offset in the input of the text
// that it was decoded from; source[length] is the fragment's end. Static, since the
// programs have no stack probe for a frame this large.
struct DecodedText {
    char bytes[kCurveTextMaxLength];
    std::uint32_t source[kCurveTextMaxLength + 1];
    std::uint32_t length;
};

DecodedText decoded;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The input's bytes from begin to end (excluded), as the decoded text's bytes refer to them.
struct Span {
    std::uint32_t begin;  // into decoded.bytes
    std::uint32_t end;
};

TextRange InputRange(Span span) { return {decoded.source[span.begin], decoded.source[span.end]}; }

void Refuse(CurveTextRead& result, CurveTextCode code, std::uint32_t index, TextRange where) {
    result.code = code;
    result.index = index;
    result.refused = where;
}

// A scheme (a letter, then letters, digits, +, - or .) and ://.
bool IsLink(const char* text, TextRange range) {
    std::uint32_t at = range.begin;
    if (at == range.end || !IsLetter(text[at])) return false;
    while (at < range.end && (IsLetter(text[at]) || IsDigit(text[at]) || text[at] == '+' ||
                              text[at] == '-' || text[at] == '.')) {
        ++at;
    }
    return range.end - at >= 3 && text[at] == ':' && text[at + 1] == '/' && text[at + 2] == '/';
}

// Steps 1 and 2: false where a link holds no #.
bool FindCurveText(const char* text, std::uint32_t length, CurveTextRead& result) {
    TextRange range = {0, length};
    while (range.begin < range.end && IsSpace(text[range.begin])) ++range.begin;
    while (range.end > range.begin && IsSpace(text[range.end - 1])) --range.end;
    if (range.begin < range.end && text[range.begin] == '#') {
        result.fragment = {range.begin + 1, range.end};
        return true;
    }
    if (!IsLink(text, range)) {
        result.fragment = range;
        return true;
    }
    for (std::uint32_t at = range.begin; at < range.end; ++at) {
        if (text[at] == '#') {
            result.fragment = {at + 1, range.end};
            return true;
        }
    }
    Refuse(result, CurveTextCode::kLinkWithoutCurve, 0, range);
    return false;
}

// The byte of the % code at at, or -1 where there is none.
int CodeAt(const char* text, std::uint32_t at, std::uint32_t end) {
    if (end - at < 3 || text[at] != '%') return -1;
    const int high = HexValue(text[at + 1]);
    const int low = HexValue(text[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Where the broken text of a character's codes that begin at at ends, when the code at
// next is wanted: a % with what follows it, or nothing more where there is no % at all.
std::uint32_t BrokenEnd(const char* text, std::uint32_t next, std::uint32_t end) {
    if (next >= end || text[next] != '%') return next;
    return end - next < 3 ? end : next + 3;
}

// One character's codes from at, appended to the decoded text: a byte below 0x80, or a
// UTF-8 lead byte and its continuations, each a code of its own, and together a character
// that UTF-8 allows (no overlong form, no surrogate, none beyond U+10FFFF). Gives the
// offset after the codes, or 0 where they are broken; *stop then says where the broken
// text ends.
std::uint32_t DecodeCharacter(const char* text, std::uint32_t at, std::uint32_t end,
                              std::uint32_t* stop) {
    const int lead = CodeAt(text, at, end);
    *stop = BrokenEnd(text, at, end);
    if (lead < 0) return 0;
    int count = 1;
    std::uint32_t value = static_cast<std::uint32_t>(lead);
    if (lead >= 0x80) {
        count = lead >= 0xF0 ? 4 : (lead >= 0xE0 ? 3 : (lead >= 0xC0 ? 2 : 0));
        if (count == 0 || lead >= 0xF8) return 0;
        value = static_cast<std::uint32_t>(lead) & (0x7Fu >> count);
    }
    for (int i = 1; i < count; ++i) {
        const std::uint32_t next = at + 3 * static_cast<std::uint32_t>(i);
        const int byte = CodeAt(text, next, end);
        *stop = BrokenEnd(text, next, end);
        if (byte < 0 || (byte & 0xC0) != 0x80) return 0;
        value = (value << 6) | (static_cast<std::uint32_t>(byte) & 0x3F);
    }
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[count] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        const std::uint32_t code = at + 3 * static_cast<std::uint32_t>(i);
        decoded.bytes[decoded.length] = static_cast<char>(CodeAt(text, code, end));
        decoded.source[decoded.length] = code;
        ++decoded.length;
    }
    return at + 3 * static_cast<std::uint32_t>(count);
}

// Step 4; the fragment is at most kCurveTextMaxLength bytes, and decoding only shortens.
bool Decode(const char* text, TextRange fragment, CurveTextRead& result) {
    decoded.length = 0;
    std::uint32_t at = fragment.begin;
    while (at < fragment.end) {
        if (text[at] != '%') {
            decoded.bytes[decoded.length] = text[at];
            decoded.source[decoded.length] = at;
            ++decoded.length;
            ++at;
            continue;
        }
        std::uint32_t stop = 0;
        const std::uint32_t next = DecodeCharacter(text, at, fragment.end, &stop);
        if (next == 0) {
            Refuse(result, CurveTextCode::kBrokenPercent, 0, {at, stop});
            return false;
        }
        at = next;
    }
    decoded.source[decoded.length] = fragment.end;
    return true;
}

std::uint32_t Find(char c, Span span) {
    for (std::uint32_t at = span.begin; at < span.end; ++at) {
        if (decoded.bytes[at] == c) return at;
    }
    return span.end;
}

bool IsKey(Span key) {
    if (key.end - key.begin != kKeyLength) return false;
    for (std::uint32_t i = 0; i < kKeyLength; ++i) {
        if (decoded.bytes[key.begin + i] != kKey[i]) return false;
    }
    return true;
}

// Step 5: the value of the one points= part.
bool FindValue(CurveTextRead& result, Span* value) {
    bool found = false;
    Span part = {0, 0};
    for (std::uint32_t index = 0;; ++index) {
        part.end = Find('&', {part.begin, decoded.length});
        const std::uint32_t equals = Find('=', part);
        if (!IsKey({part.begin, equals})) {
            Refuse(result, CurveTextCode::kOtherPart, index, InputRange(part));
            return false;
        }
        if (found) {
            Refuse(result, CurveTextCode::kPointsTwice, index, InputRange(part));
            return false;
        }
        found = true;
        *value = {equals < part.end ? equals + 1 : part.end, part.end};
        if (value->begin == value->end)
            Refuse(result, CurveTextCode::kNoPoints, 0, InputRange(part));
        if (part.end == decoded.length) return value->begin != value->end;
        part.begin = part.end + 1;
    }
}

// ASCII digits with an optional minus, and something in them; the number held at
// +-kLargestWritten.
bool ReadNumber(Span span, std::int32_t* number) {
    std::uint32_t at = span.begin;
    const bool negative = at < span.end && decoded.bytes[at] == '-';
    if (negative) ++at;
    if (at == span.end) return false;
    std::uint32_t value = 0;
    for (; at < span.end; ++at) {
        if (!IsDigit(decoded.bytes[at])) return false;
        const std::uint32_t digit = static_cast<std::uint32_t>(decoded.bytes[at] - '0');
        value = value > (kLargestWritten - digit) / 10 ? kLargestWritten : value * 10 + digit;
    }
    *number = negative ? -static_cast<std::int32_t>(value) : static_cast<std::int32_t>(value);
    return true;
}

bool ReadPair(Span pair, std::int32_t* x, std::int32_t* y) {
    const std::uint32_t comma = Find(',', pair);
    if (comma == pair.end) return false;
    return ReadNumber({pair.begin, comma}, x) && ReadNumber({comma + 1, pair.end}, y);
}

// Steps 6 and 7.
void ReadPoints(Span value, CurveTextRead& result) {
    std::uint32_t count = 0;
    Span pair = {value.begin, value.begin};
    for (;; ++count) {
        pair.end = Find(';', {pair.begin, value.end});
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (!ReadPair(pair, &x, &y)) {
            Refuse(result, CurveTextCode::kNotTwoNumbers, count, InputRange(pair));
            return;
        }
        if (count < kControlPointCount) {
            result.writtenX[count] = x;
            result.writtenY[count] = y;
            result.pairs[count] = InputRange(pair);
        }
        if (pair.end == value.end) break;
        pair.begin = pair.end + 1;
    }
    if (++count != kControlPointCount) {
        Refuse(result, CurveTextCode::kWrongCount, count, InputRange(value));
        return;
    }
    result.clamped = 0;
    for (int i = 0; i < kControlPointCount; ++i) {
        const ControlPoint point = ClampIntoFrame({result.writtenX[i], result.writtenY[i]});
        result.points[i] = point;
        if (point.x != result.writtenX[i] || point.y != result.writtenY[i]) {
            result.clamped |= 1u << i;
        }
    }
}

}  // namespace

void ReadCurveText(const char* text, std::uint32_t length, CurveTextRead& result) {
    result.code = CurveTextCode::kRead;
    result.index = 0;
    result.refused = {0, 0};
    result.fragment = {0, 0};
    if (length > kCurveTextMaxInput) {
        Refuse(result, CurveTextCode::kTooLong, 0, {0, length});
        return;
    }
    if (!FindCurveText(text, length, result)) return;
    if (result.fragment.end - result.fragment.begin > kCurveTextMaxLength) {
        Refuse(result, CurveTextCode::kTooLong, 0, result.fragment);
        return;
    }
    if (!Decode(text, result.fragment, result)) return;
    Span value = {0, 0};
    if (!FindValue(result, &value)) return;
    ReadPoints(value, result);
}

namespace {

char* WriteNumber(std::int32_t number, char* out) {
    if (number < 0) *out++ = '-';
    std::uint32_t magnitude =
        number < 0 ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) *out++ = digits[--count];
    return out;
}

}  // namespace

std::uint32_t WriteCurveText(const PointSet& points, char* out, std::uint32_t capacity) {
    if (capacity < kCurveTextMaxWritten) return 0;
    char* at = out;
    for (std::uint32_t i = 0; i < kKeyLength; ++i) *at++ = kKey[i];
    *at++ = '=';
    for (int i = 0; i < kControlPointCount; ++i) {
        if (i > 0) *at++ = ';';
        at = WriteNumber(points[i].x, at);
        *at++ = ',';
        at = WriteNumber(points[i].y, at);
    }
    return static_cast<std::uint32_t>(at - out);
}
