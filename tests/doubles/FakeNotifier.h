#pragma once
// Notifications kept in a list instead of shown; each gets the next id at once, or none
// when `keinDesktop` is set (no session or no notification service).

#include "platform/Notifier.h"

#include <vector>

class FakeNotifier : public Notifier {
public:
    struct Meldung {
        QString summary, body;
        bool critical = false;
        uint32_t replaces = 0;
    };
    std::vector<Meldung> meldungen;
    bool keinDesktop = false;

    void post(const QString& summary, const QString& body, bool critical, uint32_t replaces,
              std::function<void(uint32_t)> posted) override {
        if (keinDesktop) return;
        meldungen.push_back({summary, body, critical, replaces});
        if (posted) posted(++naechste_);
    }

private:
    uint32_t naechste_ = 40;
};
