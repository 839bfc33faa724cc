#include "files/core/CsvConvert.h"

#include "base/core/DateValue.h"
#include "base/core/Messages.h"
#include "files/core/BaseName.h"
#include "files/core/CsvExport.h"
#include "files/core/ItemReader.h"
#include "files/core/ValuesFile.h"
#include "measurement/core/StatistikRechner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

namespace CsvConvert {

namespace {

bool istEndung(const QString& name, const QString& ext) {
    return name.size() > ext.size() + 1 && name.at(name.size() - ext.size() - 1) == QLatin1Char('.') &&
           name.endsWith(ext, Qt::CaseInsensitive);
}

Fundstelle fundstelle(const QString& basis) {
    return {basis, BaseName::Finde(basis, QStringLiteral("HED")), BaseName::Finde(basis, QStringLiteral("DAT"))};
}

}  // namespace

bool finde(const QString& pfad, QList<Fundstelle>& serien, QString& fehler) {
    const QFileInfo info(pfad);
    const QString name = info.fileName();
    if (info.isFile() && (istEndung(name, QStringLiteral("HED")) || istEndung(name, QStringLiteral("DAT")))) {
        serien << fundstelle(pfad.left(pfad.size() - 3));
        return true;
    }
    if (info.isDir()) {
        // Every name that has a header or values file, once, in the order of the names.
        QMap<QString, QString> basen;
        const QDir dir(pfad);
        const QStringList namen = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& n : namen) {
            if (!istEndung(n, QStringLiteral("HED")) && !istEndung(n, QStringLiteral("DAT"))) continue;
            const QString stamm = n.left(n.size() - 3);
            basen.insert(stamm, dir.filePath(stamm));
        }
        if (basen.isEmpty()) {
            fehler = pfad + QStringLiteral(": keine Messreihe im Ordner");
            return false;
        }
        for (const QString& basis : basen) serien << fundstelle(basis);
        return true;
    }
    // A basis: "ofen1" or "ofen1." with a header or values file beside it.
    const QString basis = pfad.endsWith(QLatin1Char('.')) ? pfad : pfad + QLatin1Char('.');
    if (!pfad.isEmpty() && !pfad.endsWith(QLatin1Char('/'))) {
        const Fundstelle f = fundstelle(basis);
        if (!f.hed.isEmpty() || !f.dat.isEmpty()) {
            serien << f;
            return true;
        }
    }
    if (info.exists() || info.isSymLink())
        fehler = pfad + QStringLiteral(": keine Messreihe (erwartet wird eine .HED- oder .DAT-Datei, "
                                       "ihr Name ohne Endung oder ein Ordner)");
    else
        fehler = pfad + QStringLiteral(": Datei oder Ordner nicht gefunden");
    return false;
}

bool laden(const Fundstelle& ort, Serie& s, QString& fehler) {
    s.ort = ort;
    if (ort.hed.isEmpty()) {
        fehler = ort.dat + QStringLiteral(": Kopfdatei (.HED) fehlt");
        return false;
    }
    if (ort.dat.isEmpty()) {
        fehler = ort.hed + QStringLiteral(": Wertedatei (.DAT) fehlt");
        return false;
    }
    ItemReader reader;
    if (!reader.openFile(ort.hed)) {
        fehler = ort.hed + QStringLiteral(": Kopfdatei nicht lesbar");
        return false;
    }
    const HedLesung L = HedFile::parse(reader, HedDaten{});
    if (!L.ok) {
        fehler = ort.hed + QStringLiteral(": ") + MeldungText(10, ort.basis);
        return false;
    }
    s.kopf = L.daten;

    s.v = std::make_unique<V>();
    V& v = *s.v;
    v.BasisName = ort.basis;
    v.DatName = ort.dat;
    v.HedName = ort.hed;
    v.DateiOffen = true;
    v.ObereGrenze = L.daten.ObereGrenze;
    v.UntereGrenze = L.daten.UntereGrenze;
    v.IntervallZeit = L.daten.IntervallZeit;
    v.AnzMesswerte = L.daten.AnzMesswerte;
    v.Celsius = L.daten.Celsius;
    v.EinheitText = v.Celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
    v.KanalModus = L.daten.KanalModus;
    v.StartDatum = DateValue::DateSerial(L.daten.Jahr, L.daten.Monat, L.daten.Tag);
    v.StartZeit = DateValue::TimeSerial(L.daten.Std, L.daten.Min, 0);
    v.StartDatumZeit = v.StartDatum + v.StartZeit;
    v.StartSekunde = L.daten.Std * 3600 + L.daten.Min * 60;

    DatDatei dat;
    if (dat.open(v, DatLesen, {}) != 0) {
        fehler = ort.dat + QStringLiteral(": Wertedatei nicht lesbar");
        return false;
    }
    dat.close();
    StatistikRechner statistik(v);
    ValuesFile::LoadValues(v, dat, statistik);
    s.tim = TimeStamps::liesDatei(ort.basis);
    return true;
}

QString csvPfad(const Fundstelle& ort, const QString& ausgabeOrdner) {
    if (ausgabeOrdner.isEmpty()) return BaseName::CsvPfad(ort.basis);
    const QString stamm = QFileInfo(ort.basis).fileName();   // "ofen1."
    return QDir(ausgabeOrdner).filePath(BaseName::CsvPfad(stamm));
}

namespace {
// Writes the CSV to e.csvPfad: through a temporary file when it may replace one, else only
// as a new file.
Ergebnis schreiben(Ergebnis e, const CsvExport::Ergebnis& csv, int anzahl, bool ueberschreiben);
}  // namespace

Ergebnis konvertiere(const Fundstelle& ort, const QString& ausgabeOrdner, bool ueberschreiben) {
    Ergebnis e;
    e.csvPfad = csvPfad(ort, ausgabeOrdner);
    const QFileInfo ziel(e.csvPfad);
    if (!ueberschreiben && (ziel.exists() || ziel.isSymLink())) {
        e.fehler = e.csvPfad + QStringLiteral(": CSV-Datei gibt es schon");
        e.gibtEsSchon = true;
        return e;
    }
    const QFileInfo ordner(ziel.absolutePath());
    if (!ordner.isDir()) {
        e.fehler = ziel.absolutePath() + QStringLiteral(": Ausgabeordner gibt es nicht");
        return e;
    }

    Serie s;
    if (!laden(ort, s, e.fehler)) return e;
    return schreiben(e, CsvExport::build(CsvExport::SerieAusV(*s.v), s.tim), int(s.v->MessZaehler), ueberschreiben);
}

Ergebnis exportiere(const V& serie, const QString& ziel) {
    Ergebnis e;
    e.csvPfad = ziel;
    auto v = std::make_unique<V>();
    v->BasisName = serie.BasisName;
    v->DatName = serie.DatName;
    v->DateiOffen = true;
    v->IntervallZeit = serie.IntervallZeit;
    v->StartDatumZeit = serie.StartDatumZeit;
    v->Celsius = serie.Celsius;
    v->KanalModus = serie.KanalModus;
    DatDatei dat;
    if (dat.open(*v, DatLesen, {}) != 0) {
        e.fehler = serie.DatName + QStringLiteral(": Wertedatei nicht lesbar");
        return e;
    }
    StatistikRechner statistik(*v);
    ValuesFile::LoadValues(*v, dat, statistik);
    const CsvExport::Ergebnis csv = CsvExport::build(CsvExport::SerieAusV(*v), TimeStamps::liesDatei(v->BasisName));
    return schreiben(e, csv, int(v->MessZaehler), true);
}

namespace {
Ergebnis schreiben(Ergebnis e, const CsvExport::Ergebnis& csv, int anzahl, bool ueberschreiben) {
    auto schreibfehler = [&](const QString& grund) {
        e.fehler = e.csvPfad + QStringLiteral(": CSV-Datei kann nicht geschrieben werden (") + grund + QLatin1Char(')');
        return e;
    };
    if (ueberschreiben) {
        QSaveFile f(e.csvPfad);
        if (!f.open(QIODevice::WriteOnly)) return schreibfehler(f.errorString());
        if (f.write(csv.csv) != csv.csv.size()) {
            f.cancelWriting();
            return schreibfehler(f.errorString());
        }
        if (!f.commit()) return schreibfehler(f.errorString());
    } else {
        // NewOnly: a file of that name that appeared meanwhile is not replaced either.
        QFile f(e.csvPfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return schreibfehler(f.errorString());
        const bool ok = f.write(csv.csv) == csv.csv.size() && f.flush();
        const QString grund = f.errorString();
        f.close();
        if (!ok) {
            f.remove();
            return schreibfehler(grund);
        }
    }
    e.ok = true;
    e.anzahl = anzahl;
    e.bytes = csv.csv.size();
    e.zeitenAusTim = csv.zeitenAusTim;
    e.hinweis = csv.hinweis;
    return e;
}

}  // namespace

}  // namespace CsvConvert
