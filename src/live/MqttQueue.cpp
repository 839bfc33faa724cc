#include "MqttQueue.h"

bool MqttQueue::wert(const QByteArray& nutzlast) {
    bool platzGemacht = false;
    if (werte_ >= grenze_) {
        for (size_t i = 0; i < q_.size(); ++i) {
            if (q_[i].art != Art::Wert) continue;
            if (static_cast<int>(i) < unterwegs_) --unterwegs_;
            q_.erase(q_.begin() + static_cast<std::ptrdiff_t>(i));
            --werte_;
            ++verworfen_;
            platzGemacht = true;
            break;
        }
    }
    q_.push_back({Art::Wert, nutzlast, 0});
    ++werte_;
    return platzGemacht;
}

void MqttQueue::stand(const QByteArray& nutzlast) {
    // At most one state waits unsent, and it stands near the end: look from there.
    for (size_t i = q_.size(); i-- > static_cast<size_t>(unterwegs_);) {
        if (q_[i].art == Art::Stand) {
            q_.erase(q_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    q_.push_back({Art::Stand, nutzlast, 0});
}

const MqttQueue::Eintrag* MqttQueue::naechster(int maxUnterwegs) const {
    if (unterwegs_ >= maxUnterwegs || unterwegs_ >= static_cast<int>(q_.size())) return nullptr;
    return &q_[static_cast<size_t>(unterwegs_)];
}

void MqttQueue::uebergeben(int mid) {
    if (unterwegs_ < static_cast<int>(q_.size())) q_[static_cast<size_t>(unterwegs_++)].mid = mid;
}

bool MqttQueue::quittiert(int mid) {
    for (int i = 0; i < unterwegs_; ++i) {
        if (q_[static_cast<size_t>(i)].mid != mid) continue;
        if (q_[static_cast<size_t>(i)].art == Art::Wert) --werte_;
        q_.erase(q_.begin() + i);
        --unterwegs_;
        return true;
    }
    return false;
}

void MqttQueue::zurueckstellen() {
    for (int i = 0; i < unterwegs_; ++i) q_[static_cast<size_t>(i)].mid = 0;
    unterwegs_ = 0;
}
