/*
 * Passes a request to show a form modally on to the form.
 */
#include "zent/ui/UiHost.h"

#include "zent/ui/Form.h"

namespace zent::ui {

void UiHost::ShowModal(Form& form) { form.ShowModal(); }

}  // namespace zent::ui
