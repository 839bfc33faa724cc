// Draws the program's neutral logo (a thermometer beside a temperature curve and the
// letters "TKV") and saves it as a JPEG file: make_logo <output path>.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_logo <output.jpg>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const int w = 360, h = 180;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Thermometer: glass tube, bulb and the red column.
    const QColor red(196, 32, 32);
    p.setPen(QPen(QColor(70, 70, 70), 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(34, 18, 26, 120), 13, 13);
    p.setBrush(red);
    p.drawEllipse(QPointF(47, 146), 20, 20);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(42, 60, 10, 80));
    p.setPen(QPen(QColor(70, 70, 70), 2));
    for (int i = 0; i < 6; ++i) p.drawLine(QPointF(62, 34 + i * 18), QPointF(70, 34 + i * 18));

    // Axes and a temperature curve.
    p.setPen(QPen(QColor(70, 70, 70), 2));
    p.drawLine(QPointF(96, 20), QPointF(96, 150));
    p.drawLine(QPointF(96, 150), QPointF(340, 150));
    QPainterPath curve(QPointF(100, 135));
    curve.cubicTo(QPointF(160, 135), QPointF(170, 40), QPointF(230, 45));
    curve.cubicTo(QPointF(280, 48), QPointF(300, 90), QPointF(336, 80));
    p.setPen(QPen(QColor(30, 80, 200), 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);

    // The letters.
    QFont font(QStringLiteral("Arial"), 30, QFont::Bold);
    font.setPixelSize(44);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(150, 92, 190, 56), Qt::AlignCenter, QStringLiteral("TKV"));
    p.end();

    if (!img.save(QString::fromLocal8Bit(argv[1]), "JPG", 92)) {
        std::fprintf(stderr, "make_logo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
