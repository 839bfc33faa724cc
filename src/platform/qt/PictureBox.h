#pragma once
// A picture box: a widget that shows a persistent image of what was drawn on it, so the
// drawing survives being covered. Mouse and key events are passed on as signals with
// positions in twips (15 twips per logical pixel).

#include "platform/Surface.h"

#include <QImage>
#include <QWidget>
#include <functional>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // The persistent image, kept at the widget's size times the device pixel ratio.
    QImage& image();
    const QImage& image() const { return image_; }
    void ensureImage();

    // Called before the image is read, replaced, shown or destroyed: whoever paints into
    // it with a painter kept open between calls finishes that painter here.
    std::function<void()> beforeImageUse;

signals:
    void mouseDown(int button, double xTwips, double yTwips);
    void mouseMove(int buttons, double xTwips, double yTwips);
    void mouseUp(int button, double xTwips, double yTwips);
    void keyDown(int key, int modifiers);
    void keyPress(const QString& text);
    // The box has a new size and its image has been resized with it (what was drawn is
    // kept at the top left); whoever draws into it redraws at the new size.
    void resized();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QImage image_;
    QSize known_;     // the size the last resize event told of; empty before the first
};
