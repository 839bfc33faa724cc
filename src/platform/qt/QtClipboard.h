#pragma once
// The desktop clipboard: plain text and pictures.

#include "platform/Clipboard.h"

class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    void setImage(const QImage& image) override;
    QString text() const override;
    QImage image() const override;
};
