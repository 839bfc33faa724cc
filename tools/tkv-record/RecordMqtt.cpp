#include "RecordMqtt.h"

#include "Recorder.h"

RecordMqtt::RecordMqtt(const MqttEinstellungen& e, Recorder& recorder, Clock& clock, std::FILE* log)
    : recorder_(recorder), sender_(e, clock, [&clock, log](const QString& zeile) {
          std::fprintf(log, "%s %s\n", qUtf8Printable(clock.now().toString(QStringLiteral("hh:mm:ss"))),
                       qUtf8Printable(zeile));
          std::fflush(log);
      }) {
    recorder_.watchers().add(&sender_);
}

RecordMqtt::~RecordMqtt() { recorder_.watchers().remove(&sender_); }
