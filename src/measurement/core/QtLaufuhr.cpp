#include "measurement/core/QtLaufuhr.h"

#include "base/core/DeviceLink.h"

#include <QCoreApplication>
#include <QEventLoop>

QtWecker::QtWecker() : QtWecker(eigener_) {}

QtWecker::QtWecker(QTimer& timer) : timer_(timer) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &kontext_, [this] {
        if (abgelaufen) abgelaufen();
    });
}

QDateTime QtLaufuhr::jetzt() const { return QDateTime::currentDateTime(); }

std::int64_t QtLaufuhr::uhrMs() const { return Receiver::UhrMs(); }

std::unique_ptr<Wecker> QtLaufuhr::wecker() { return std::make_unique<QtWecker>(); }

void QtLaufuhr::warten() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }
