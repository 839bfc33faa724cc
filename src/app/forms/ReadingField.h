#pragma once
// The reading field of a channel: a read-only line edit that changes with every record
// the instrument sends (six a second). A plain line edit is not opaque, so each new text
// repaints the frame around it as well; the frame's style drawing cost more than the
// field itself. This field keeps a picture of what lies beneath it and paints that
// first, so a new reading repaints the field alone and looks exactly as before.

#include <QLineEdit>
#include <QPixmap>

class ReadingField : public QLineEdit {
public:
    explicit ReadingField(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPixmap untergrund_;   // the parent's drawing under the field; empty: taken at the next paint
};
