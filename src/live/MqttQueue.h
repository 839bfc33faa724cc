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
    enum class Kind { Value, State };
    struct Entry {
        Kind kind = Kind::Value;
        QByteArray payload;
        int mid = 0;              // the connection's message id while handed over
    };

    // A whole run: the planned 10000 values and the first one.
    static constexpr int kStandardLimit = 10001;

    explicit MqttQueue(int limit = kStandardLimit) : limit_(limit < 1 ? 1 : limit) {}

    // Appends a value; true when the oldest waiting value had to make room.
    bool wert(const QByteArray& payload);
    // Appends the run's state, replacing one that waits and is not yet handed over.
    void state(const QByteArray& payload);

    // The next entry to hand over, when fewer than maxPending are out; else nullptr.
    const Entry* next(int maxPending) const;
    // The entry next() returned went out under message id mid.
    void handOver(int mid);
    // The broker acknowledged mid: the entry leaves. False for an id not out.
    bool acknowledged(int mid);
    // The connection is gone: what was out goes again, first.
    void reset();

    bool empty() const { return q_.empty(); }
    int size() const { return static_cast<int>(q_.size()); }
    int values() const { return values_; }
    int pending() const { return pending_; }
    int limit() const { return limit_; }
    // Values dropped for room since the queue was made.
    int64_t dropped() const { return dropped_; }

private:
    std::deque<Entry> q_;
    int limit_;
    int values_ = 0;      // entries of Kind::Value
    int pending_ = 0;     // the first pending_ entries are handed over
    int64_t dropped_ = 0;
};
