// A label whose one-line caption, too long for it (a list of runs has no space to wrap at),
// ends in an ellipsis so that the cut shows; the whole caption is then its tool tip. Worked
// out again whenever its size or font changes, since a label gets its window's font only once
// it is placed in the window.
#pragma once

#include <QLabel>

namespace zent::ui::qt {

class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The caption and the tool tip the model gives; what is shown follows from them.
    void SetCaption(const QString& caption, const QString& toolTip);
    const QString& Caption() const { return m_caption; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Show();

    QString m_caption;
    QString m_toolTip;
};

}  // namespace zent::ui::qt
