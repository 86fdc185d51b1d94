// Asking a person before an event is deleted from the window: a delete cannot be undone, and
// host actions that name the event would be left pointing at nothing.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "zent/hosting/plugins/HostActions.h"

class QWidget;

namespace zent::app {

enum class DeleteChoice { Cancel, DeleteOnly, DeleteWithActions };

// The question, with the host actions that name the event listed and offered for removal
// (the default); Escape cancels.
DeleteChoice AskToDeleteEvent(QWidget* parent, const QString& pluginName, const std::string& eventId,
                              const std::vector<hosting::HostAction>& naming, bool input);

// The window title of that question, by which a test finds it.
inline const char* const kDeleteQuestionTitle = "Delete event";

}  // namespace zent::app
