// The doubles are header-only; this file gives the library a translation unit.
#include "doubles/TestContext.h"
