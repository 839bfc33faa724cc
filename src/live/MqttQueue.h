#pragma once
// What the MQTT publisher still owes the broker, in the order it happened: each recorded
// value, and the run's state. An entry leaves only when the broker has acknowledged it;
// while the broker is away everything waits here and goes out in order when it is back.
//
// The entries handed to the connection and not yet acknowledged are always the first
// ones (at most a few, so the connection's own buffers stay small); when the connection
// is lost they go again, first, on the next one.
//
// The queue holds a whole run of values. Beyond that the oldest waiting value makes room
// for the new one. Of the run's state only the newest waits: a state not yet handed over
// is replaced by a newer one (placed after the values that came meanwhile).

#include <QByteArray>

#include <cstdint>
#include <deque>

class MqttQueue {
public:
    enum class Art { Wert, Stand };
    struct Eintrag {
        Art art = Art::Wert;
        QByteArray nutzlast;
        int mid = 0;              // the connection's message id while handed over
    };

    // A whole run: the planned 10000 values and the first one.
    static constexpr int kStandardGrenze = 10001;

    explicit MqttQueue(int grenze = kStandardGrenze) : grenze_(grenze < 1 ? 1 : grenze) {}

    // Appends a value; true when the oldest waiting value had to make room.
    bool wert(const QByteArray& nutzlast);
    // Appends the run's state, replacing one that waits and is not yet handed over.
    void stand(const QByteArray& nutzlast);

    // The next entry to hand over, when fewer than maxUnterwegs are out; else nullptr.
    const Eintrag* naechster(int maxUnterwegs) const;
    // The entry naechster() returned went out under message id mid.
    void uebergeben(int mid);
    // The broker acknowledged mid: the entry leaves. False for an id not out.
    bool quittiert(int mid);
    // The connection is gone: what was out goes again, first.
    void zurueckstellen();

    bool leer() const { return q_.empty(); }
    int groesse() const { return static_cast<int>(q_.size()); }
    int werte() const { return werte_; }
    int unterwegs() const { return unterwegs_; }
    int grenze() const { return grenze_; }
    // Values dropped for room since the queue was made.
    int64_t verworfen() const { return verworfen_; }

private:
    std::deque<Eintrag> q_;
    int grenze_;
    int werte_ = 0;       // entries of Art::Wert
    int unterwegs_ = 0;   // the first unterwegs_ entries are handed over
    int64_t verworfen_ = 0;
};
