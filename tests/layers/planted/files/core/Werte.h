// Logic that reaches into widgets.
#include "files/forms/Ansicht.h"
