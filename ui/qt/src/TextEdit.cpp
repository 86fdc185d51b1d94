/*
 * Turns model bytes into text Qt can show, and an edited text back into bytes. ShowUtf8 decodes
 * one sequence at a time and notes for each QString character the byte it came from. ApplyEdit
 * compares the shown and the edited text from both ends, then uses those offsets to put the new
 * UTF-8 between untouched slices of the old bytes. It therefore needs the ShownText made from the
 * very bytes it is given.
 */
#include "TextEdit.h"

#include <algorithm>

namespace zent::ui::qt {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at bytes[at] and its code point; 0 when it is not one.
std::size_t DecodeAt(std::string_view bytes, std::size_t at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0, smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this test also keeps byte(i) below
    // from reading past the end.
    if (at + length > bytes.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as
        // 0x20AC.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not valid UTF-8.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

// Counts of characters the two texts share at their start and at their end, never splitting
// a surrogate pair and never overlapping.
std::pair<qsizetype, qsizetype> CommonEnds(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    // The texts may share a high surrogate and differ in the low one; the whole pair then belongs
    // to the edit, because half a pair has no UTF-8 form.
    if (prefix > 0 && before[prefix - 1].isHighSurrogate()) --prefix;
    qsizetype suffix = 0;
    // Stopping at shorter - prefix keeps the ends apart: from "aa" to "aaa" the prefix is 2 and
    // the suffix 0, so one "a" is inserted at the end.
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    if (suffix > 0 && before[before.size() - suffix].isLowSurrogate()) --suffix;
    return {prefix, suffix};
}

}  // namespace

ShownText ShowUtf8(std::string_view bytes) {
    ShownText shown;
    shown.text.reserve(static_cast<qsizetype>(bytes.size()));
    shown.offsets.reserve(bytes.size() + 1);
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t codePoint = kReplacement;
        const std::size_t length = DecodeAt(bytes, at, codePoint);
        const QString character = QString::fromUcs4(&codePoint, 1);
        // A code point above U+FFFF takes two characters, and both get the offset of its first
        // byte.
        for (qsizetype i = 0; i < character.size(); ++i) shown.offsets.push_back(at);
        shown.text += character;
        // An invalid byte has length 0 but must still be stepped over, so each one shows as its
        // own replacement character.
        at += std::max<std::size_t>(length, 1);
    }
    // This extra entry makes the lookup valid when the prefix reaches the end of the text or the
    // suffix is empty.
    shown.offsets.push_back(bytes.size());
    return shown;
}

std::string ApplyEdit(std::string_view bytes, const ShownText& shown, const QString& edited) {
    const auto [prefix, suffix] = CommonEnds(shown.text, edited);
    const std::size_t keepFront = shown.offsets[static_cast<std::size_t>(prefix)];
    // For "aéb" the offsets are 0, 1, 3, 4. Editing it to "axb" gives prefix 1 and suffix 1, so
    // bytes 1 and 2 are replaced by "x".
    const std::size_t keepBack =
        shown.offsets[static_cast<std::size_t>(shown.text.size() - suffix)];
    const QByteArray typed = edited.mid(prefix, edited.size() - prefix - suffix).toUtf8();
    std::string result(bytes.substr(0, keepFront));
    result.append(typed.constData(), static_cast<std::size_t>(typed.size()));
    result.append(bytes.substr(keepBack));
    return result;
}

}  // namespace zent::ui::qt
