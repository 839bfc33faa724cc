#pragma once
// A condition's alarm told to the desktop as well: when a start, stop or monitoring
// condition is met and its beep is ticked, a notification names the channel, the
// threshold and the time ("Kanal 1 über 80,0 °C um 14:03:12"). The monitoring alarm is
// urgent. Each alarm takes the place of the program's previous notification, so a
// long run with many alarms leaves one notification, not a stack of them.

#include "base/core/Watcher.h"

#include <cstdint>
#include <memory>

class AlarmSettings;
class Notifier;

class AlarmNotification : public WatcherBase {
public:
    AlarmNotification(Notifier& notifier, const AlarmSettings& alarms);

    void conditionMet(const ConditionHit& t) override;

    // The texts of a notification.
    static QString title(ConditionKind kind);
    static QString text(const ConditionHit& t);

private:
    Notifier& notifier_;
    const AlarmSettings& alarms_;
    // The id of the notification last posted, 0 before the first; shared with the answers
    // still on their way, which may come after this watcher is gone.
    std::shared_ptr<uint32_t> last_ = std::make_shared<uint32_t>(0);
};
