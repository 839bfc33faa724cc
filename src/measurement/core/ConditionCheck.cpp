#include "measurement/core/ConditionCheck.h"

#include "measurement/core/Condition.h"

bool ConditionCheck::InitBedingungen() { return ::InitBedingungen(v_); }

bool ConditionCheck::CheckStartBedingung(const ChannelValues& values) { return ::CheckStartBedingung(v_, msg_, values); }

bool ConditionCheck::CheckStopBedingung(const ChannelValues& values) { return ::CheckStopBedingung(v_, values); }

bool ConditionCheck::CheckUeberwachung(const ChannelValues& values) { return ::CheckUeberwachung(v_, values); }

void ConditionCheck::AlarmStart() { AlarmTrigger(alarms_.action(0), shell_, msg_); }

void ConditionCheck::AlarmStop() { AlarmTrigger(alarms_.action(1), shell_, msg_); }

void ConditionCheck::AlarmUeberwachung() { ::AlarmUeberwachung(v_, alarms_.action(2), shell_, msg_); }
