#include "device/core/Stillwache.h"

#include "base/core/DeviceLink.h"
#include "base/core/V.h"

Stillwache::Stillwache(const V& v, Beobachter& beobachter, int grenzeMs)
    : v_(v), beobachter_(beobachter), grenzeMs_(grenzeMs) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { abgelaufen(); });
}

void Stillwache::beginnen() {
    wacht_ = true;
    seitMs_ = Receiver::UhrMs();
    letzteAblesung_ = QDateTime();
    timer_.start(grenzeMs_);
}

void Stillwache::ablesung(const Ablesung& a) {
    seitMs_ = Receiver::UhrMs();
    letzteAblesung_ = a.zeit;
    if (wacht_ && !timer_.isActive()) timer_.start(grenzeMs_);
}

void Stillwache::abgelaufen() {
    const std::int64_t jetzt = Receiver::UhrMs();
    if (v_.MessungLaeuft || v_.DownloadLaeuft) {
        // Not this watch's business now; afterwards the silence counts from then.
        seitMs_ = jetzt;
        timer_.start(grenzeMs_);
        return;
    }
    const std::int64_t alter = jetzt - seitMs_;
    if (alter < grenzeMs_) {
        timer_.start(int(grenzeMs_ - alter));
        return;
    }
    // Told once by the list, also when the run told it already.
    beobachter_.geraetStumm(true, letzteAblesung_);
}
