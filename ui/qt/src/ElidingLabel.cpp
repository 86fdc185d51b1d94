/*
 * Shows a caption in full or, where it would overflow a single line, shortened, deriving text and
 * tool tip afresh from the stored originals each time.
 */
#include "ElidingLabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace zent::ui::qt {

void ElidingLabel::SetCaption(const QString& caption, const QString& toolTip) {
    m_caption = caption;
    m_toolTip = toolTip;
    Show();
}

void ElidingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Show();
}

void ElidingLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) Show();
}

void ElidingLabel::Show() {
    const QFontMetrics metrics(font());
    // Room for two lines rules out cutting: with a line spacing of 13, a height of 25 counts as
    // one line, 26 does not.
    const bool oneLine = height() < 2 * metrics.lineSpacing();
    const int room = contentsRect().width();
    const bool cut = oneLine && !m_caption.contains('\n') && metrics.horizontalAdvance(m_caption) > room;
    const QString shown = cut ? metrics.elidedText(m_caption, Qt::ElideRight, room) : m_caption;
    if (text() != shown) setText(shown);
    const QString tip = cut && m_toolTip.isEmpty() ? m_caption : m_toolTip;
    if (toolTip() != tip) setToolTip(tip);
}

}  // namespace zent::ui::qt
