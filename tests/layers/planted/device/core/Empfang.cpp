// An include that runs up: the device link reaching into the files.
#include "files/core/Werte.h"
#include "base/core/V.h"
