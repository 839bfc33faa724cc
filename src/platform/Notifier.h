#pragma once
// Desktop notifications: a short message the desktop shows outside the program's window
// (a bubble, the notification list), also when the window is hidden or minimised.

#include <QString>
#include <cstdint>
#include <functional>

class Notifier {
public:
    virtual ~Notifier() = default;

    // Posts a notification and returns at once. `replaces` is the id of an earlier
    // notification that this one takes the place of (0: a new one). `posted` is called
    // later with the id the desktop gave it; it is never called when no desktop took it
    // (no session, no notification service): then nothing at all happens.
    virtual void post(const QString& summary, const QString& body, bool critical, uint32_t replaces,
                      std::function<void(uint32_t id)> posted) = 0;
};
