#pragma once
// The value table as tab-separated clipboard text: number, time, channel 1, channel 2,
// lines ending with a carriage return alone.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <functional>

struct TableTextInput {
    QByteArray valuesFile;       // bytes of the values file
    bool twoChannel = false;     // KanalModus 2
    double intervallZeit = 0;
    int32_t startSekunde = 0;    // from the start hour and minute fields
    int ersterWert = 1, letzterWert = 0;
    std::function<QString(int32_t)> formatZeit;
    QLocale locale;
};

QString TableText(const TableTextInput& in);
