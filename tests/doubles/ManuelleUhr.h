#pragma once
// A run's clock that the test owns: time stands still until the run waits; each wait
// advances the clock to the next timer that is armed on it and fires that timer. So a run
// of many intervals takes no wall time, and every time stamp, interval and silence is
// exact. Events already posted to the event loop are handled first on every wait.

#include "measurement/core/Laufuhr.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <memory>
#include <vector>

class ManuelleUhr final : public Laufuhr {
public:
    explicit ManuelleUhr(const QDateTime& start = QDateTime(QDate(2024, 5, 6), QTime(11, 26, 40)))
        : start_(start) {}
    ~ManuelleUhr() override {
        for (Zeiger* z : weckerListe_) z->uhr = nullptr;
    }

    // Laufuhr
    QDateTime jetzt() const override { return start_.addMSecs(ms_); }
    std::int64_t uhrMs() const override { return kBasisMs + ms_; }
    std::unique_ptr<Wecker> wecker() override { return std::make_unique<Zeiger>(this); }
    void warten() override {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!naechster()) {
            // Nothing armed on this clock: whatever else the test runs (a real timer).
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            return;
        }
        Zeiger* z = naechster();
        ms_ = std::max(ms_, z->faellig + verspaetungMs);
        z->aktiv = false;
        if (z->abgelaufen) z->abgelaufen();
    }

    // Runs f once the clock has advanced by ms (as QTimer::singleShot would on real time).
    void nach(int ms, std::function<void()> f) {
        einmal_.push_back(wecker());
        Wecker& w = *einmal_.back();
        w.abgelaufen = std::move(f);
        w.start(ms);
    }
    // Milliseconds since the clock was made.
    std::int64_t vergangenMs() const { return ms_; }
    // Sets the wall clock without moving the monotonic one (the user set the clock).
    void stellen(const QDateTime& jetzt) { start_ = jetzt.addMSecs(-ms_); }

    static constexpr std::int64_t kBasisMs = 1000000;
    // Every timer fires this late, as a busy machine's timers do.
    int verspaetungMs = 0;

private:
    struct Zeiger final : Wecker {
        explicit Zeiger(ManuelleUhr* u) : uhr(u) { uhr->weckerListe_.push_back(this); }
        ~Zeiger() override {
            if (uhr) uhr->weckerListe_.erase(std::remove(uhr->weckerListe_.begin(), uhr->weckerListe_.end(), this),
                                             uhr->weckerListe_.end());
        }
        void start(int ms) override {
            if (!uhr) return;
            faellig = uhr->ms_ + std::max(0, ms);
            folge = ++uhr->folge_;
            aktiv = true;
        }
        void stop() override { aktiv = false; }
        bool isActive() const override { return aktiv; }

        ManuelleUhr* uhr;
        std::int64_t faellig = 0;
        std::uint64_t folge = 0;   // timers due at the same time fire in the order they were armed
        bool aktiv = false;
    };

    Zeiger* naechster() const {
        Zeiger* best = nullptr;
        for (Zeiger* z : weckerListe_)
            if (z->aktiv && (!best || z->faellig < best->faellig || (z->faellig == best->faellig && z->folge < best->folge)))
                best = z;
        return best;
    }

    QDateTime start_;
    std::int64_t ms_ = 0;
    std::uint64_t folge_ = 0;
    std::vector<Zeiger*> weckerListe_;
    std::vector<std::unique_ptr<Wecker>> einmal_;
};
