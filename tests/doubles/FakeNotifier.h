#pragma once
// Notifications kept in a list instead of shown; each gets the next id at once, or none
// when `noDesktop` is set (no session or no notification service).

#include "platform/Notifier.h"

#include <vector>

class FakeNotifier : public Notifier {
public:
    struct Message {
        QString summary, body;
        bool critical = false;
        uint32_t replaces = 0;
    };
    std::vector<Message> messages;
    bool noDesktop = false;

    void post(const QString& summary, const QString& body, bool critical, uint32_t replaces,
              std::function<void(uint32_t)> posted) override {
        if (noDesktop) return;
        messages.push_back({summary, body, critical, replaces});
        if (posted) posted(++next_);
    }

private:
    uint32_t next_ = 40;
};
