// A text box's text between the model's bytes and Qt's characters. The model holds UTF-8; a
// byte that is not part of valid UTF-8 shows as U+FFFD but is never rewritten: a person's edit
// replaces only the characters it changed, so the bytes around them stay exactly as they were.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zent::ui::qt {

struct ShownText {
    QString text;
    // The model byte offset of each character of text, and the model text's length last.
    std::vector<std::size_t> offsets;
};

ShownText ShowUtf8(std::string_view bytes);

// The model text after a person turned shown.text into edited.
std::string ApplyEdit(std::string_view bytes, const ShownText& shown, const QString& edited);

}  // namespace zent::ui::qt
