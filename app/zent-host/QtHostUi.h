// The windowed host's way out to a person: Qt windows and boxes, except for an event editor
// the host filled in itself (an event added through the host's web routes).
#pragma once

#include <functional>
#include <string>

#include "zent/ui/qt/QtUiHost.h"

namespace zent::hosting { class EditorAnswers; }

namespace zent::app {

class QtHostUi : public ui::qt::QtUiHost {
public:
    QtHostUi(hosting::EditorAnswers& answers, std::function<void(const std::string&)> note);

protected:
    void RunModal(ui::Form& form) override;

private:
    hosting::EditorAnswers& m_answers;
    std::function<void(const std::string&)> m_note;
};

}  // namespace zent::app
