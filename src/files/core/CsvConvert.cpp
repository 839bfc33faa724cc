#include "files/core/CsvConvert.h"

#include "base/core/DateValue.h"
#include "base/core/Messages.h"
#include "files/core/BaseName.h"
#include "files/core/CsvExport.h"
#include "files/core/ItemReader.h"
#include "files/core/ValuesFile.h"
#include "measurement/core/StatisticsCalculator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

namespace CsvConvert {

namespace {

bool isSuffix(const QString& name, const QString& ext) {
    return name.size() > ext.size() + 1 && name.at(name.size() - ext.size() - 1) == QLatin1Char('.') &&
           name.endsWith(ext, Qt::CaseInsensitive);
}

Location location(const QString& base) {
    return {base, BaseName::Find(base, QStringLiteral("HED")), BaseName::Find(base, QStringLiteral("DAT"))};
}

}  // namespace

bool find(const QString& path, QList<Location>& seriesList, QString& error) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (info.isFile() && (isSuffix(name, QStringLiteral("HED")) || isSuffix(name, QStringLiteral("DAT")))) {
        seriesList << location(path.left(path.size() - 3));
        return true;
    }
    if (info.isDir()) {
        // Every name that has a header or values file, once, in the order of the names.
        QMap<QString, QString> bases;
        const QDir dir(path);
        const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& n : names) {
            if (!isSuffix(n, QStringLiteral("HED")) && !isSuffix(n, QStringLiteral("DAT"))) continue;
            const QString stem = n.left(n.size() - 3);
            bases.insert(stem, dir.filePath(stem));
        }
        if (bases.isEmpty()) {
            error = path + QCoreApplication::translate("CsvConvert", ": keine Messreihe im Ordner");
            return false;
        }
        for (const QString& base : bases) seriesList << location(base);
        return true;
    }
    // A basis: "ofen1" or "ofen1." with a header or values file beside it.
    const QString base = path.endsWith(QLatin1Char('.')) ? path : path + QLatin1Char('.');
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) {
        const Location f = location(base);
        if (!f.hed.isEmpty() || !f.dat.isEmpty()) {
            seriesList << f;
            return true;
        }
    }
    if (info.exists() || info.isSymLink())
        error = path + QCoreApplication::translate("CsvConvert", ": keine Messreihe (erwartet wird eine .HED- oder .DAT-Datei, "
                                                             "ihr Name ohne Endung oder ein Ordner)");
    else
        error = path + QCoreApplication::translate("CsvConvert", ": Datei oder Ordner nicht gefunden");
    return false;
}

bool load(const Location& site, Series& s, QString& error) {
    s.site = site;
    if (site.hed.isEmpty()) {
        error = site.dat + QCoreApplication::translate("CsvConvert", ": Kopfdatei (.HED) fehlt");
        return false;
    }
    if (site.dat.isEmpty()) {
        error = site.hed + QCoreApplication::translate("CsvConvert", ": Wertedatei (.DAT) fehlt");
        return false;
    }
    ItemReader reader;
    if (!reader.openFile(site.hed)) {
        error = site.hed + QCoreApplication::translate("CsvConvert", ": Kopfdatei nicht lesbar");
        return false;
    }
    const HedReading L = HedFile::parse(reader, HedData{});
    if (!L.ok) {
        error = site.hed + QStringLiteral(": ") + MeldungText(10, site.base);
        return false;
    }
    s.header = L.data;

    s.v = std::make_unique<V>();
    V& v = *s.v;
    v.BasisName = site.base;
    v.DatName = site.dat;
    v.HedName = site.hed;
    v.DateiOffen = true;
    v.ObereGrenze = L.data.ObereGrenze;
    v.UntereGrenze = L.data.UntereGrenze;
    v.IntervallZeit = L.data.IntervallZeit;
    v.AnzMesswerte = L.data.AnzMesswerte;
    v.Celsius = L.data.Celsius;
    v.EinheitText = v.Celsius ? QStringLiteral(" °C") : QStringLiteral(" °F");
    v.KanalModus = L.data.KanalModus;
    v.StartDatum = DateValue::DateSerial(L.data.Year, L.data.Month, L.data.Day);
    v.StartZeit = DateValue::TimeSerial(L.data.Std, L.data.Min, 0);
    v.StartDatumZeit = v.StartDatum + v.StartZeit;
    v.StartSekunde = L.data.Std * 3600 + L.data.Min * 60;

    DatFile dat;
    if (dat.open(v, DatLesen, {}) != 0) {
        error = site.dat + QCoreApplication::translate("CsvConvert", ": Wertedatei nicht lesbar");
        return false;
    }
    dat.close();
    StatisticsCalculator statistics(v);
    ValuesFile::LoadValues(v, dat, statistics);
    s.tim = TimeStamps::readFile(site.base);
    return true;
}

QString csvPath(const Location& site, const QString& outputFolder) {
    if (outputFolder.isEmpty()) return BaseName::CsvPath(site.base);
    const QString stem = QFileInfo(site.base).fileName();    // "ofen1."
    return QDir(outputFolder).filePath(BaseName::CsvPath(stem));
}

namespace {
// Writes the CSV to e.csvPath: through a temporary file when it may replace one, else only
// as a new file.
Result writeOut(Result e, const CsvExport::Result& csv, int count, bool overwrite);
}  // namespace

Result convert(const Location& site, const QString& outputFolder, bool overwrite) {
    Result e;
    e.csvPath = csvPath(site, outputFolder);
    const QFileInfo target(e.csvPath);
    if (!overwrite && (target.exists() || target.isSymLink())) {
        e.error = e.csvPath + QCoreApplication::translate("CsvConvert", ": CSV-Datei gibt es schon");
        e.alreadyExists = true;
        return e;
    }
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir()) {
        e.error = target.absolutePath() + QCoreApplication::translate("CsvConvert", ": Ausgabeordner gibt es nicht");
        return e;
    }

    Series s;
    if (!load(site, s, e.error)) return e;
    return writeOut(e, CsvExport::build(CsvExport::SeriesFromV(*s.v), s.tim), int(s.v->MessZaehler), overwrite);
}

Result exportCsv(const V& series, const QString& target) {
    Result e;
    e.csvPath = target;
    auto v = std::make_unique<V>();
    v->BasisName = series.BasisName;
    v->DatName = series.DatName;
    v->DateiOffen = true;
    v->IntervallZeit = series.IntervallZeit;
    v->StartDatumZeit = series.StartDatumZeit;
    v->Celsius = series.Celsius;
    v->KanalModus = series.KanalModus;
    DatFile dat;
    if (dat.open(*v, DatLesen, {}) != 0) {
        e.error = series.DatName + QCoreApplication::translate("CsvConvert", ": Wertedatei nicht lesbar");
        return e;
    }
    StatisticsCalculator statistics(*v);
    ValuesFile::LoadValues(*v, dat, statistics);
    const CsvExport::Result csv = CsvExport::build(CsvExport::SeriesFromV(*v), TimeStamps::readFile(v->BasisName));
    return writeOut(e, csv, int(v->MessZaehler), true);
}

namespace {
Result writeOut(Result e, const CsvExport::Result& csv, int count, bool overwrite) {
    auto writeError = [&](const QString& reason) {
        e.error = e.csvPath + QCoreApplication::translate("CsvConvert", ": CSV-Datei kann nicht geschrieben werden (") + reason + QLatin1Char(')');
        return e;
    };
    if (overwrite) {
        QSaveFile f(e.csvPath);
        if (!f.open(QIODevice::WriteOnly)) return writeError(f.errorString());
        if (f.write(csv.csv) != csv.csv.size()) {
            f.cancelWriting();
            return writeError(f.errorString());
        }
        if (!f.commit()) return writeError(f.errorString());
    } else {
        // NewOnly: a file of that name that appeared meanwhile is not replaced either.
        QFile f(e.csvPath);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return writeError(f.errorString());
        const bool ok = f.write(csv.csv) == csv.csv.size() && f.flush();
        const QString reason = f.errorString();
        f.close();
        if (!ok) {
            f.remove();
            return writeError(reason);
        }
    }
    e.ok = true;
    e.count = count;
    e.bytes = csv.csv.size();
    e.timesFromTim = csv.timesFromTim;
    e.hint = csv.hint;
    return e;
}

}  // namespace

}  // namespace CsvConvert
