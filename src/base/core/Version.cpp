#include "base/core/Version.h"

QString VersionText() {
    return QStringLiteral("TKV32 V%1.%2.%3").arg(TKV_VERSION_MAJOR).arg(TKV_VERSION_MINOR).arg(TKV_VERSION_PATCH);
}
