#include "RecordMqtt.h"

#include "Recorder.h"
#include "platform/Clock.h"

LiveModule::Log RecordMqtt::logTo(Clock& clock, std::FILE* log) {
    return [&clock, log](const QString& line) {
        std::fprintf(log, "%s %s\n", qUtf8Printable(clock.now().toString(QStringLiteral("hh:mm:ss"))),
                     qUtf8Printable(line));
        std::fflush(log);
    };
}

RecordMqtt::RecordMqtt(std::unique_ptr<MqttPublisher> publisher, Recorder& recorder)
    : recorder_(recorder), publisher_(std::move(publisher)) {
    recorder_.watchers().add(&publisher_->watcher());
}

RecordMqtt::~RecordMqtt() { recorder_.watchers().remove(&publisher_->watcher()); }
