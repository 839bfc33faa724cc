#pragma once
// The program's version text as the about box shows it: "TKV32 V<major>.<minor>.<revision>".

#include <QString>

QString VersionText();
