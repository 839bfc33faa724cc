/*
 * Stores text and image in separate public fields, so placing one leaves the other readable and
 * tests can inspect both.
 */
#pragma once
#include "platform/Clipboard.h"

// Clipboard double: keeps what was placed.
class FakeClipboard : public Clipboard {
public:
    QString text_;
    QImage image_;
    void setText(const QString& t) override { text_ = t; }
    void setImage(const QImage& i) override { image_ = i; }
    QString text() const override { return text_; }
    QImage image() const override { return image_; }
};
