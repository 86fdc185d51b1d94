// Conversions between the toolkit's model values and Qt's: text, twips, colours.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <string>

#include "zent/ui/Color.h"
#include "zent/ui/Control.h"
#include "zent/ui/Twips.h"

namespace zent::ui::qt {

// Model texts are UTF-8, so whatever a person types is kept exactly (a text box's edits go
// through TextEdit.h, which never rewrites the bytes around what was typed).
inline QString ToQt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

// Message texts use CR LF line breaks; Qt wants LF alone.
inline QString ToQtLines(const std::string& text) {
    QString result = ToQt(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

// A label shows the '&' of its caption as the underlined access key; "&&" is a literal '&'.
QString WithoutAccessKeyMarks(const std::string& caption);

inline QColor ToQColor(Color color) {
    const Color packed = ResolveColor(color);
    return QColor(RedOf(packed), GreenOf(packed), BlueOf(packed));
}

inline QRect PixelRect(const Control& control) {
    return QRect(TwipsToPixels(control.Left()), TwipsToPixels(control.Top()),
                 TwipsToPixels(control.Width()), TwipsToPixels(control.Height()));
}

}  // namespace zent::ui::qt
