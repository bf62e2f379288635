// The values that start-up owns in the program, set here the way start-up
// leaves them before the first readConfig.
#include "config/configfile.h"

static const bool programValuesSet = [] {
    screenCx = 1024;
    screenCy = 768;
    hwndFrame = NULLHANDLE;
    return true;
}();
