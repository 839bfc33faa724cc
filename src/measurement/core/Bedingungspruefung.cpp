#include "measurement/core/Bedingungspruefung.h"

#include "measurement/core/Condition.h"

bool Bedingungspruefung::InitBedingungen() { return ::InitBedingungen(v_); }

bool Bedingungspruefung::CheckStartBedingung(const ChannelValues& werte) { return ::CheckStartBedingung(v_, msg_, werte); }

bool Bedingungspruefung::CheckStopBedingung(const ChannelValues& werte) { return ::CheckStopBedingung(v_, werte); }

bool Bedingungspruefung::CheckUeberwachung(const ChannelValues& werte) { return ::CheckUeberwachung(v_, werte); }

void Bedingungspruefung::AlarmStart() { AlarmAusloesen(alarme_.aktion(0), shell_, msg_); }

void Bedingungspruefung::AlarmStop() { AlarmAusloesen(alarme_.aktion(1), shell_, msg_); }

void Bedingungspruefung::AlarmUeberwachung() { ::AlarmUeberwachung(v_, alarme_.aktion(2), shell_, msg_); }
