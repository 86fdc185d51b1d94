#include "zent/engine/ZentMod.h"
