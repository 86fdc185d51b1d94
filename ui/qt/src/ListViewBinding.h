// The list view as a real table: one column per header, one row per item.
#pragma once

#include <memory>

#include "ControlBinding.h"
#include "zent/ui/ListView.h"

namespace zent::ui::qt {

std::unique_ptr<ControlBinding> BindListView(ListView& view, QWidget* parent,
                                             ParentWidgetOf parentOf);

}  // namespace zent::ui::qt
