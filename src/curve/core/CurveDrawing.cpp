// Layout and drawing of the curve: frame, axes, labels and the two channel polylines.
// A step whose arithmetic has no result (division by zero, a coordinate that does not
// fit) is skipped and drawing goes on with the next step.

#include "curve/core/CurveView.h"

#include "curve/core/CurveColours.h"
#include "base/core/DateValue.h"
#include "base/core/Messages.h"
#include "base/core/NumText.h"
#include "base/core/Hauptfenster.h"
#include "base/core/SeriesFiles.h"
#include "base/core/Parameter.h"
#include "base/core/Statistics.h"
#include "base/core/V.h"
#include "curve/core/WholeNumber.h"
#include "platform/Surface.h"

#include <algorithm>

using WholeNumber::Integer;
using WholeNumber::Long;

namespace {

// "dd.MM.yy" of a date value.
QString dateText(double date) {
    return QStringLiteral("%1.%2.%3")
        .arg(DateValue::Day(date), 2, 10, QLatin1Char('0'))
        .arg(DateValue::Month(date), 2, 10, QLatin1Char('0'))
        .arg(DateValue::Year(date) % 100, 2, 10, QLatin1Char('0'));
}
}  // namespace

CurveView::CurveView(V& v, Messages& msg, Partner partner, Surface* screen, CurveUi& ui)
    : v_(v), p_(partner), msg_(msg), screen_(screen), ui_(ui) {}

void CurveView::busy(bool on) {
    ui_.setBusy(on);
}

QString CurveView::formatZeit(int32_t t) const {
    return p_.statistics.FormatZeit(t);
}

void CurveView::ClearKurve() {
    if (screen_) screen_->Clear();
    ui_.setCurveEnabled(true);
    ui_.setChannelText(0, QString());
    ui_.setChannelText(1, QString());
    ui_.setCursorPos(QString());
}

CurveLayout CurveView::Layout(const Surface& s) const {
    CurveLayout l;
    l.Einheit = v_.Einheit;
    // The printed curve takes the upper third of the page.
    int h = 0;
    if (auto r = Integer(v_.DruckModus ? s.ScaleHeight() / 3 : s.ScaleHeight())) h = *r;
    if (auto r = Integer(h / 100.0)) l.Einheit = *r;
    const int e = l.Einheit;
    if (!v_.DruckModus) {
        l.KurveLinks = 15 * e;
        l.KurveOben = 4 * e;
    } else {
        l.KurveLinks = 20 * e;
        l.KurveOben = v_.KurveOben;
        if (auto r = Integer(s.TextHeight(QStringLiteral("A")) * v_.DruckZeilen)) l.KurveOben = *r;
    }
    const double upper = v_.ObereGrenze, lower = v_.UntereGrenze;
    l.KurveHoehe = h - 15 * e;
    if (upper > 0 && lower >= 0) l.KurveHoehe -= 8 * e;
    l.KurveBreite = v_.KurveBreite;
    if (auto r = Integer(s.ScaleWidth() - 36 * e)) l.KurveBreite = *r;
    l.YFaktor = upper != lower ? l.KurveHoehe / (upper - lower) : v_.YFaktor;
    l.XFaktor = v_.AnzSichtbar != 0 ? double(l.KurveBreite) / v_.AnzSichtbar : v_.XFaktor;
    // Time axis: at the bottom edge when the range lies wholly above or below zero,
    // otherwise at 0 degrees.
    l.ZeitAchseY = v_.ZeitAchseY;
    if ((upper > 0 && lower > 0) || (upper < 0 && lower < 0)) {
        l.ZeitAchseY = l.KurveOben + l.KurveHoehe;
    } else if (upper != lower) {
        if (auto r = Integer(l.KurveHoehe / (upper - lower) * upper + l.KurveOben)) l.ZeitAchseY = *r;
    }
    return l;
}

void CurveView::DrawAchsen() {
    Surface* s = v_.Ziel;
    if (!s) return;
    s->SetForeColor(CurveColour::Black);
    s->SetDrawStyle(Surface::StyleSolid);
    s->Clear();

    // A frame drawn outside a run starts what the curve area shows anew; the run's own
    // frame is drawn before the run counts as running.
    if (!v_.MessungLaeuft && s == screen_)
        for (auto& k : runValues_) k.clear();

    const CurveLayout l = Layout(*s);
    v_.Einheit = l.Einheit;
    v_.KurveLinks = l.KurveLinks;
    v_.KurveOben = l.KurveOben;
    v_.KurveHoehe = l.KurveHoehe;
    v_.KurveBreite = l.KurveBreite;
    v_.YFaktor = l.YFaktor;
    v_.XFaktor = l.XFaktor;
    v_.ZeitAchseY = l.ZeitAchseY;
    drawValueAxis(*s);
    drawTimeAxis(*s);
}

void CurveView::drawValueAxis(Surface& s) {
    // Eleven ticks and labels from the upper to the lower limit.
    const int left = v_.KurveLinks, top = v_.KurveOben, height = v_.KurveHoehe, e = v_.Einheit;
    const double textA = s.TextHeight(QStringLiteral("A"));
    s.LineStep(left, top, 0, height);
    const double step = (v_.ObereGrenze - v_.UntereGrenze) / 10;
    double label = v_.ObereGrenze;
    for (int i = 0; i <= 10; ++i) {
        const auto part = Long(i * double(height) / 10);
        const auto y = part ? Integer(top + double(*part)) : std::nullopt;
        if (y) {
            s.Line(left - e, *y, left, *y);
            const QString text = NumText::Str(label);
            s.SetCurrentX(left - s.TextWidth(text) - 4 * e);
            s.SetCurrentY(*y - textA / 2);
            s.Print(text);
        }
        label = NumText::IntFloor((label - step) * 100 + 0.5) / 100;
    }
}

void CurveView::drawTimeAxis(Surface& s) {
    const int left = v_.KurveLinks, top = v_.KurveOben, height = v_.KurveHoehe, e = v_.Einheit;
    const int axisY = v_.ZeitAchseY;
    const double textA = s.TextHeight(QStringLiteral("A"));
    s.LineStep(left - 4 * e, axisY, s.ScaleWidth() - 30 * e, 0);

    // Six divisions with time labels, dotted grid lines and the date at day changes.
    int32_t d = 0;
    if (auto r = Long(v_.ZeitSchritt * v_.AnzSichtbar / 5)) d = *r;
    v_.ZeitAktuell = v_.ZeitAchseStart;
    double day = v_.StartDatum + NumText::IntFloor(v_.ZeitAchseStart / 86400.0);
    for (int j = 0; j <= 5; ++j) {
        const auto part = Long(j * double(v_.KurveBreite) / 5);
        const auto x = part ? Integer(left + double(*part)) : std::nullopt;
        if (x) {
            s.LineStep(*x, axisY, 0, e);
            const QString time = formatZeit(v_.ZeitAktuell);
            if (j == 0) {
                s.SetCurrentX(*x);
                s.SetCurrentY(axisY + e / 2.0);
                s.Print(time);
                s.SetCurrentX(*x);
                s.SetCurrentY(axisY + textA);
                s.Print(dateText(day));
            } else {
                s.SetDrawStyle(Surface::StyleDot);
                s.LineStep(*x, top, 0, height);
                s.SetDrawStyle(Surface::StyleSolid);
                const double textLeft = *x - s.TextWidth(time) / 2;
                s.SetCurrentX(textLeft);
                s.SetCurrentY(axisY + e / 2.0);
                s.Print(time);
                const double thisDay = v_.StartDatum + NumText::IntFloor(v_.ZeitAktuell / 86400.0);
                if (thisDay != day) {
                    s.SetCurrentX(textLeft);
                    s.SetCurrentY(axisY + textA);
                    s.Print(dateText(thisDay));
                    day = thisDay;
                }
            }
        }
        // A damaged header can give an axis beyond the 32-bit time of day: the labels stop
        // at its end instead of wrapping round.
        v_.ZeitAktuell = int32_t(std::clamp<int64_t>(int64_t(v_.ZeitAktuell) + d, INT32_MIN, INT32_MAX));
    }
}

void CurveView::DrawWert(int kanal, double wert) {
    Surface* s = v_.Ziel;
    if (!s || wert == KEIN_WERT || kanal < 0 || kanal > 2) return;
    double gap = v_.ObereGrenze - wert;
    if (gap < 0) gap = 0;
    const auto y = Integer(gap * v_.YFaktor + v_.KurveOben);
    const double x = v_.MessZaehler * v_.XFaktor + v_.KurveLinks;

    if (v_.MessungLaeuft && s == screen_ && !v_.DruckModus && v_.MessZaehler >= 0 && v_.MessZaehler < MAX_SAMPLES) {
        auto& k = runValues_[size_t(kanal)];
        const auto i = size_t(v_.MessZaehler);
        if (k.size() <= i) k.resize(i + 1, KEIN_WERT);
        k[i] = wert;
    }

    const bool mono = v_.DruckModus && s->ColorMode() != Surface::ColorModeColour;
    s->SetDrawWidth(!v_.DruckModus || mono ? 2 : 1);
    QColor colour = CurveColour::Channel1;
    s->SetDrawStyle(Surface::StyleSolid);
    if (kanal != 0) {
        colour = CurveColour::Channel2;
        s->SetForeColor(colour);
        if (mono) {
            s->SetDrawStyle(Surface::StyleDashDot);
            s->SetDrawWidth(1);
        }
    }

    if (y) {
        if (v_.MessZaehler != 0) {
            s->SetCurrentX(v_.LetztesX[kanal]);
            s->SetCurrentY(v_.LetztesY[kanal]);
            // No segment ends at a value on or beyond a limit; such a value still
            // starts the next segment.
            if (v_.UntereGrenze < wert && wert < v_.ObereGrenze) s->LineTo(x, *y, colour);
        }
        v_.LetztesX[kanal] = x;
        v_.LetztesY[kanal] = *y;
    }

    s->SetDrawStyle(Surface::StyleSolid);
    s->SetDrawWidth(1);
}

void CurveView::DrawKurve() {
    // A redraw of the curve area clears the line of the second cursor; it comes back
    // at the end. Printed curves show no cursor.
    const bool onScreen = v_.Ziel == screen_ && !v_.DruckModus;
    if (onScreen) v_.CursorX2 = 0;
    DrawAchsen();
    busy(true);
    v_.MessZaehler = 0;
    const int last = int(v_.Werte.empty() ? 0 : v_.Werte[0].size()) - 1;
    if (v_.Ziel && !v_.MessungLaeuft && v_.Werte.size() >= 2 && columnWise(*v_.Ziel)) {
        // The positions with a stored value: from `first` to `until`, ending before the
        // first at which both channels lack one.
        const int first = std::max(0, -v_.SichtStart);
        int until = std::min(v_.AnzSichtbar, std::min(v_.AnzMesswerte, last) - v_.SichtStart);
        int end = std::max(0, v_.AnzSichtbar + 1);
        for (int i = first; i <= until; ++i) {
            const int index = v_.SichtStart + i;
            if (!(v_.Werte[0][index] > KEIN_WERT) && !(v_.Werte[1][index] > KEIN_WERT)) {
                end = i;
                until = i - 1;
                break;
            }
        }
        std::array<ChannelValues, 3> channels;
        if (until >= first)
            for (size_t k = 0; k < 2; ++k) channels[k] = {v_.Werte[k].data() + v_.SichtStart + first, first, until - first + 1};
        drawColumnWise(*v_.Ziel, channels, true);
        v_.MessZaehler = end;
    } else {
        drawValues(last);
    }
    if (onScreen && v_.CursorIndex2 >= 0) ShowCursor2();
    busy(false);
}

void CurveView::drawValues(int last) {
    for (int i = 0; i <= v_.AnzSichtbar; ++i) {
        const int index = v_.SichtStart + i;
        if (index <= v_.AnzMesswerte && index >= 0 && index <= last) {
            int missing = 0;
            for (int kanal = 0; kanal < 2; ++kanal) {
                const double wert = v_.Werte[kanal][index];
                if (wert > KEIN_WERT) DrawWert(kanal, wert);
                else ++missing;
            }
            if (missing == 2) break;
        }
        v_.MessZaehler += 1;
    }
}

void CurveView::RunCurveNew() {
    if (v_.Ziel != screen_ || !screen_ || v_.DruckModus) return;
    const double counter = v_.MessZaehler;
    const int32_t time = v_.ZeitAktuell;
    DrawAchsen();
    size_t n = 0;
    for (const auto& k : runValues_) n = std::max(n, k.size());
    if (columnWise(*screen_)) {
        std::array<ChannelValues, 3> channels;
        for (size_t k = 0; k < 3; ++k) channels[k] = {runValues_[k].data(), 0, int(runValues_[k].size())};
        drawColumnWise(*screen_, channels, false);
        n = 0;
    }
    for (size_t i = 0; i < n; ++i) {
        v_.MessZaehler = double(i);
        for (int kanal = 0; kanal < 3; ++kanal) {
            const auto& k = runValues_[size_t(kanal)];
            if (i < k.size()) DrawWert(kanal, k[i]);
        }
    }
    v_.MessZaehler = counter;
    v_.ZeitAktuell = time;
}

void CurveView::ShowKurve() {
    if (!v_.DruckModus && v_.Ziel) v_.Ziel->SetForeColor(CurveColour::Black);
    busy(true);
    p_.parameter.ReadParameter();
    v_.ZeitSchritt = v_.IntervallZeit;
    v_.CursorX = 0;
    v_.CursorIndex2 = -1;   // the whole series anew: no cursor pair
    showPair();
    v_.AnzSichtbar = v_.AnzMesswerte;
    v_.ZeitAchseStart = v_.StartSekunde;
    v_.ZoomFaktor = 1;
    v_.ZoomStufe = 0;
    ui_.setZoomText(QStringLiteral("1"));
    v_.MessZaehler = 0;
    p_.statistics.ResetStatistik();
    p_.files.LoadValues();
    v_.SichtStart = 0;
    DrawKurve();
    busy(false);
}

void CurveView::DrawCurve() {
    // Showing the "Grafik" page runs this command again; one redraw is enough.
    if (v_.MessungLaeuft || inDisplayCommand_) return;
    inDisplayCommand_ = true;
    ClearKurve();
    if (v_.AnzMesswerte == 0 && !v_.WarteAufStartZeit) {
        msg_.ShowError(26);
        ui_.setCurveEnabled(false);
    } else if (v_.DateiOffen) {
        v_.DruckModus = false;
        v_.Ziel = screen_;
        ShowKurve();
        ui_.showTab(GraphTab);
    } else {
        msg_.ShowError(1);
    }
    inDisplayCommand_ = false;
}
