#pragma once
// The live service for a test: on a free loopback port, an instrument and limits set, on
// a clock the test moves (the deadlines, the idle time and the heart beat pass only when
// it does; the sockets work in real time).

#include "base/core/V.h"
#include "doubles/ManualClock.h"
#include "live/LiveService.h"

#include <memory>

struct Service {
    explicit Service(const QByteArray& token = {}, LiveLimits g = {}) {
        v.GerTypTitel = QStringLiteral("TM 917");
        v.KanalModus = 2;
        v.ObereGrenze = 100;
        v.UntereGrenze = -10;
        LiveSetting e;
        e.enabled = true;
        e.token = token;
        d = std::make_unique<LiveService>(v, clock, e, g);
        QString error;
        ok = d->start(error);
        port = d->port();
    }
    V v;
    ManualClock clock;
    std::unique_ptr<LiveService> d;
    bool ok = false;
    quint16 port = 0;
};
