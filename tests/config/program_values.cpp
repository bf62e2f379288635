// The values that start-up and the edge-push monitor own in the program,
// set here the way start-up leaves them before the first readConfig.
#include "config/configfile.h"

LONG screenCx = 1024;
LONG screenCy = 768;
HWND hwndFrame = NULLHANDLE;
volatile LONG edgePaused;
