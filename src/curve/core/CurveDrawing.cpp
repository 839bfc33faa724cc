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
#include "base/core/Statistiken.h"
#include "base/core/V.h"
#include "curve/core/WholeNumber.h"
#include "platform/Surface.h"

#include <algorithm>

using WholeNumber::Integer;
using WholeNumber::Long;

namespace {

// "dd.MM.yy" of a date value.
QString datumText(double datum) {
    return QStringLiteral("%1.%2.%3")
        .arg(DateValue::Day(datum), 2, 10, QLatin1Char('0'))
        .arg(DateValue::Month(datum), 2, 10, QLatin1Char('0'))
        .arg(DateValue::Year(datum) % 100, 2, 10, QLatin1Char('0'));
}
}  // namespace

CurveView::CurveView(V& v, Messages& msg, Partner partner, Surface* screen, CurveUi& ui)
    : v_(v), p_(partner), msg_(msg), screen_(screen), ui_(ui) {}

void CurveView::busy(bool on) {
    ui_.setBusy(on);
}

QString CurveView::formatZeit(int32_t t) const {
    return p_.statistik.FormatZeit(t);
}

void CurveView::ClearKurve() {
    if (screen_) screen_->Clear();
    ui_.setCurveEnabled(true);
    ui_.setKanalText(0, QString());
    ui_.setKanalText(1, QString());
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
    const double oben = v_.ObereGrenze, unten = v_.UntereGrenze;
    l.KurveHoehe = h - 15 * e;
    if (oben > 0 && unten >= 0) l.KurveHoehe -= 8 * e;
    l.KurveBreite = v_.KurveBreite;
    if (auto r = Integer(s.ScaleWidth() - 36 * e)) l.KurveBreite = *r;
    l.YFaktor = oben != unten ? l.KurveHoehe / (oben - unten) : v_.YFaktor;
    l.XFaktor = v_.AnzSichtbar != 0 ? double(l.KurveBreite) / v_.AnzSichtbar : v_.XFaktor;
    // Time axis: at the bottom edge when the range lies wholly above or below zero,
    // otherwise at 0 degrees.
    l.ZeitAchseY = v_.ZeitAchseY;
    if ((oben > 0 && unten > 0) || (oben < 0 && unten < 0)) {
        l.ZeitAchseY = l.KurveOben + l.KurveHoehe;
    } else if (oben != unten) {
        if (auto r = Integer(l.KurveHoehe / (oben - unten) * oben + l.KurveOben)) l.ZeitAchseY = *r;
    }
    return l;
}

void CurveView::DrawAchsen() {
    Surface* s = v_.Ziel;
    if (!s) return;
    s->SetForeColor(KurvenFarbe::Schwarz);
    s->SetDrawStyle(Surface::StyleSolid);
    s->Clear();

    // A frame drawn outside a run starts what the curve area shows anew; the run's own
    // frame is drawn before the run counts as running.
    if (!v_.MessungLaeuft && s == screen_)
        for (auto& k : laufWerte_) k.clear();

    const CurveLayout l = Layout(*s);
    v_.Einheit = l.Einheit;
    v_.KurveLinks = l.KurveLinks;
    v_.KurveOben = l.KurveOben;
    v_.KurveHoehe = l.KurveHoehe;
    v_.KurveBreite = l.KurveBreite;
    v_.YFaktor = l.YFaktor;
    v_.XFaktor = l.XFaktor;
    v_.ZeitAchseY = l.ZeitAchseY;
    drawWertAchse(*s);
    drawZeitAchse(*s);
}

void CurveView::drawWertAchse(Surface& s) {
    // Eleven ticks and labels from the upper to the lower limit.
    const int links = v_.KurveLinks, top = v_.KurveOben, hoehe = v_.KurveHoehe, e = v_.Einheit;
    const double textA = s.TextHeight(QStringLiteral("A"));
    s.LineStep(links, top, 0, hoehe);
    const double schritt = (v_.ObereGrenze - v_.UntereGrenze) / 10;
    double label = v_.ObereGrenze;
    for (int i = 0; i <= 10; ++i) {
        const auto teil = Long(i * double(hoehe) / 10);
        const auto y = teil ? Integer(top + double(*teil)) : std::nullopt;
        if (y) {
            s.Line(links - e, *y, links, *y);
            const QString text = NumText::Str(label);
            s.SetCurrentX(links - s.TextWidth(text) - 4 * e);
            s.SetCurrentY(*y - textA / 2);
            s.Print(text);
        }
        label = NumText::IntFloor((label - schritt) * 100 + 0.5) / 100;
    }
}

void CurveView::drawZeitAchse(Surface& s) {
    const int links = v_.KurveLinks, top = v_.KurveOben, hoehe = v_.KurveHoehe, e = v_.Einheit;
    const int achseY = v_.ZeitAchseY;
    const double textA = s.TextHeight(QStringLiteral("A"));
    s.LineStep(links - 4 * e, achseY, s.ScaleWidth() - 30 * e, 0);

    // Six divisions with time labels, dotted grid lines and the date at day changes.
    int32_t d = 0;
    if (auto r = Long(v_.ZeitSchritt * v_.AnzSichtbar / 5)) d = *r;
    v_.ZeitAktuell = v_.ZeitAchseStart;
    double tag = v_.StartDatum + NumText::IntFloor(v_.ZeitAchseStart / 86400.0);
    for (int j = 0; j <= 5; ++j) {
        const auto teil = Long(j * double(v_.KurveBreite) / 5);
        const auto x = teil ? Integer(links + double(*teil)) : std::nullopt;
        if (x) {
            s.LineStep(*x, achseY, 0, e);
            const QString zeit = formatZeit(v_.ZeitAktuell);
            if (j == 0) {
                s.SetCurrentX(*x);
                s.SetCurrentY(achseY + e / 2.0);
                s.Print(zeit);
                s.SetCurrentX(*x);
                s.SetCurrentY(achseY + textA);
                s.Print(datumText(tag));
            } else {
                s.SetDrawStyle(Surface::StyleDot);
                s.LineStep(*x, top, 0, hoehe);
                s.SetDrawStyle(Surface::StyleSolid);
                const double textLinks = *x - s.TextWidth(zeit) / 2;
                s.SetCurrentX(textLinks);
                s.SetCurrentY(achseY + e / 2.0);
                s.Print(zeit);
                const double diesTag = v_.StartDatum + NumText::IntFloor(v_.ZeitAktuell / 86400.0);
                if (diesTag != tag) {
                    s.SetCurrentX(textLinks);
                    s.SetCurrentY(achseY + textA);
                    s.Print(datumText(diesTag));
                    tag = diesTag;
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
    double abstand = v_.ObereGrenze - wert;
    if (abstand < 0) abstand = 0;
    const auto y = Integer(abstand * v_.YFaktor + v_.KurveOben);
    const double x = v_.MessZaehler * v_.XFaktor + v_.KurveLinks;

    if (v_.MessungLaeuft && s == screen_ && !v_.DruckModus && v_.MessZaehler >= 0 && v_.MessZaehler < MAX_SAMPLES) {
        auto& k = laufWerte_[size_t(kanal)];
        const auto i = size_t(v_.MessZaehler);
        if (k.size() <= i) k.resize(i + 1, KEIN_WERT);
        k[i] = wert;
    }

    const bool monochrom = v_.DruckModus && s->ColorMode() != Surface::ColorModeColour;
    s->SetDrawWidth(!v_.DruckModus || monochrom ? 2 : 1);
    QColor farbe = KurvenFarbe::Kanal1;
    s->SetDrawStyle(Surface::StyleSolid);
    if (kanal != 0) {
        farbe = KurvenFarbe::Kanal2;
        s->SetForeColor(farbe);
        if (monochrom) {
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
            if (v_.UntereGrenze < wert && wert < v_.ObereGrenze) s->LineTo(x, *y, farbe);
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
    const bool aufSchirm = v_.Ziel == screen_ && !v_.DruckModus;
    if (aufSchirm) v_.CursorX2 = 0;
    DrawAchsen();
    busy(true);
    v_.MessZaehler = 0;
    const int letzter = int(v_.Werte.empty() ? 0 : v_.Werte[0].size()) - 1;
    if (v_.Ziel && !v_.MessungLaeuft && v_.Werte.size() >= 2 && columnWise(*v_.Ziel)) {
        // The positions with a stored value: from `erste` to `bis`, ending before the
        // first at which both channels lack one.
        const int erste = std::max(0, -v_.SichtStart);
        int bis = std::min(v_.AnzSichtbar, std::min(v_.AnzMesswerte, letzter) - v_.SichtStart);
        int ende = std::max(0, v_.AnzSichtbar + 1);
        for (int i = erste; i <= bis; ++i) {
            const int index = v_.SichtStart + i;
            if (!(v_.Werte[0][index] > KEIN_WERT) && !(v_.Werte[1][index] > KEIN_WERT)) {
                ende = i;
                bis = i - 1;
                break;
            }
        }
        std::array<ChannelValues, 3> kanaele;
        if (bis >= erste)
            for (size_t k = 0; k < 2; ++k) kanaele[k] = {v_.Werte[k].data() + v_.SichtStart + erste, erste, bis - erste + 1};
        drawColumnWise(*v_.Ziel, kanaele, true);
        v_.MessZaehler = ende;
    } else {
        drawValues(letzter);
    }
    if (aufSchirm && v_.CursorIndex2 >= 0) ShowCursor2();
    busy(false);
}

void CurveView::drawValues(int letzter) {
    for (int i = 0; i <= v_.AnzSichtbar; ++i) {
        const int index = v_.SichtStart + i;
        if (index <= v_.AnzMesswerte && index >= 0 && index <= letzter) {
            int fehlend = 0;
            for (int kanal = 0; kanal < 2; ++kanal) {
                const double wert = v_.Werte[kanal][index];
                if (wert > KEIN_WERT) DrawWert(kanal, wert);
                else ++fehlend;
            }
            if (fehlend == 2) break;
        }
        v_.MessZaehler += 1;
    }
}

void CurveView::LaufKurveNeu() {
    if (v_.Ziel != screen_ || !screen_ || v_.DruckModus) return;
    const double zaehler = v_.MessZaehler;
    const int32_t zeit = v_.ZeitAktuell;
    DrawAchsen();
    size_t n = 0;
    for (const auto& k : laufWerte_) n = std::max(n, k.size());
    if (columnWise(*screen_)) {
        std::array<ChannelValues, 3> kanaele;
        for (size_t k = 0; k < 3; ++k) kanaele[k] = {laufWerte_[k].data(), 0, int(laufWerte_[k].size())};
        drawColumnWise(*screen_, kanaele, false);
        n = 0;
    }
    for (size_t i = 0; i < n; ++i) {
        v_.MessZaehler = double(i);
        for (int kanal = 0; kanal < 3; ++kanal) {
            const auto& k = laufWerte_[size_t(kanal)];
            if (i < k.size()) DrawWert(kanal, k[i]);
        }
    }
    v_.MessZaehler = zaehler;
    v_.ZeitAktuell = zeit;
}

void CurveView::ShowKurve() {
    if (!v_.DruckModus && v_.Ziel) v_.Ziel->SetForeColor(KurvenFarbe::Schwarz);
    busy(true);
    p_.parameter.ReadParameter();
    v_.ZeitSchritt = v_.IntervallZeit;
    v_.CursorX = 0;
    v_.CursorIndex2 = -1;   // the whole series anew: no cursor pair
    zeigePaar();
    v_.AnzSichtbar = v_.AnzMesswerte;
    v_.ZeitAchseStart = v_.StartSekunde;
    v_.ZoomFaktor = 1;
    v_.ZoomStufe = 0;
    ui_.setZoomText(QStringLiteral("1"));
    v_.MessZaehler = 0;
    p_.statistik.ResetStatistik();
    p_.dateien.LoadValues();
    v_.SichtStart = 0;
    DrawKurve();
    busy(false);
}

void CurveView::MesskurveDarstellen() {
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
        ui_.showTab(GrafikTab);
    } else {
        msg_.ShowError(1);
    }
    inDisplayCommand_ = false;
}
