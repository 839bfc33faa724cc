#include "measurement/core/Bedingungspruefung.h"

#include "measurement/core/Condition.h"

void Bedingungspruefung::InitBedingungen() { ::InitBedingungen(v_); }

bool Bedingungspruefung::CheckStartBedingung() { return ::CheckStartBedingung(v_, msg_); }

bool Bedingungspruefung::CheckStopBedingung() { return ::CheckStopBedingung(v_); }

bool Bedingungspruefung::CheckUeberwachung() { return ::CheckUeberwachung(v_); }

void Bedingungspruefung::AlarmStart() { AlarmAusloesen(alarme_.aktion(0), shell_, msg_); }

void Bedingungspruefung::AlarmStop() { AlarmAusloesen(alarme_.aktion(1), shell_, msg_); }

void Bedingungspruefung::AlarmUeberwachung() { ::AlarmUeberwachung(v_, alarme_.aktion(2), shell_, msg_); }
