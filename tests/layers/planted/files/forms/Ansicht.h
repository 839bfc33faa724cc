#include "files/core/Werte.h"
#include "device/core/Empfang.h"
