#include "MqttQueue.h"

bool MqttQueue::wert(const QByteArray& payload) {
    bool spaceMade = false;
    if (values_ >= limit_) {
        for (size_t i = 0; i < q_.size(); ++i) {
            if (q_[i].kind != Kind::Value) continue;
            if (static_cast<int>(i) < pending_) --pending_;
            q_.erase(q_.begin() + static_cast<std::ptrdiff_t>(i));
            --values_;
            ++dropped_;
            spaceMade = true;
            break;
        }
    }
    q_.push_back({Kind::Value, payload, 0});
    ++values_;
    return spaceMade;
}

void MqttQueue::state(const QByteArray& payload) {
    // At most one state waits unsent, and it stands near the end: look from there.
    for (size_t i = q_.size(); i-- > static_cast<size_t>(pending_);) {
        if (q_[i].kind == Kind::State) {
            q_.erase(q_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    q_.push_back({Kind::State, payload, 0});
}

const MqttQueue::Entry* MqttQueue::next(int maxPending) const {
    if (pending_ >= maxPending || pending_ >= static_cast<int>(q_.size())) return nullptr;
    return &q_[static_cast<size_t>(pending_)];
}

void MqttQueue::handOver(int mid) {
    if (pending_ < static_cast<int>(q_.size())) q_[static_cast<size_t>(pending_++)].mid = mid;
}

bool MqttQueue::acknowledged(int mid) {
    for (int i = 0; i < pending_; ++i) {
        if (q_[static_cast<size_t>(i)].mid != mid) continue;
        if (q_[static_cast<size_t>(i)].kind == Kind::Value) --values_;
        q_.erase(q_.begin() + i);
        --pending_;
        return true;
    }
    return false;
}

void MqttQueue::reset() {
    for (int i = 0; i < pending_; ++i) q_[static_cast<size_t>(i)].mid = 0;
    pending_ = 0;
}
