// Everything a form needs from the window toolkit.
#pragma once

#include "zent/ui/BasicControls.h"
#include "zent/ui/ChoiceControls.h"
#include "zent/ui/Color.h"
#include "zent/ui/Container.h"
#include "zent/ui/DrawingSurface.h"
#include "zent/ui/Form.h"
#include "zent/ui/ListControls.h"
#include "zent/ui/ListView.h"
#include "zent/ui/Menu.h"
#include "zent/ui/ScrollBar.h"
#include "zent/ui/Timer.h"
#include "zent/ui/Twips.h"
#include "zent/ui/UiError.h"
#include "zent/ui/UiHost.h"
#include "zent/ui/UserControl.h"
