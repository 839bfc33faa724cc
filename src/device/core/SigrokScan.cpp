#include "device/core/SigrokScan.h"

#include <QMetaObject>

SigrokScan::SigrokScan() : relay_(std::make_unique<QObject>()) {}

SigrokScan::~SigrokScan() {
    if (thread_.joinable()) thread_.join();
    relay_.reset();   // a result still posted goes with it
}

bool SigrokScan::start(SigrokModule& module, const SigrokType& t, std::function<void(SigrokScanResult&)> done) {
    if (busy_) return false;
    if (thread_.joinable()) thread_.join();   // the last look's thread, already at its end
    busy_ = true;
    QObject* relay = relay_.get();
    thread_ = std::thread([this, relay, &module, t, done = std::move(done)] {
        auto r = std::make_shared<SigrokScanResult>();
        r->instrument = module.open(t.driver, t.conn, t.serialcomm, r->failure, r->error);
        if (r->instrument) r->channels = r->instrument->channels();
        QMetaObject::invokeMethod(
            relay,
            [this, r, done] {
                busy_ = false;
                done(*r);
            },
            Qt::QueuedConnection);
    });
    return true;
}
