#include "base/core/CommandLine.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The options part of the arguments: up to "--".
QStringList optionsTeil(const QStringList& args) {
    const qsizetype ende = args.indexOf(QStringLiteral("--"));
    return ende < 0 ? args : args.mid(0, ende);
}

bool istOption(const QString& a) { return a.startsWith(QLatin1Char('-')) && a != QLatin1String("-"); }

const QString kOptionTable = QStringLiteral("option-table");

}  // namespace

CommandLine::CommandLine(std::vector<Option> optionen, QCommandLineParser::SingleDashWordOptionMode modus)
    : optionen_(std::move(optionen)) {
    parser_.setSingleDashWordOptionMode(modus);
    for (const Option& o : optionen_)
        if (!o.namen.isEmpty()) parser_.addOption(QCommandLineOption(o.namen, o.hilfe, o.wert));
    parser_.addOption(QCommandLineOption(kOptionTable));
}

bool CommandLine::parse(const QStringList& args) {
    args_ = args;
    fehler_ = Fehler::Keiner;
    fehlerOption_.clear();
    if (parser_.parse(QStringList{QStringLiteral("-")} + args)) {   // the parser skips a program name
        if (parser_.isSet(kOptionTable)) {
            const QByteArray table = optionTable().toUtf8();
            std::fwrite(table.constData(), 1, size_t(table.size()), stdout);
            std::exit(0);
        }
        return true;
    }
    const QStringList unbekannt = parser_.unknownOptionNames();
    if (!unbekannt.isEmpty()) {
        fehler_ = Fehler::UnbekannteOption;
        fehlerOption_ = wieGetippt(unbekannt.first());
    } else if (const QString schalter = schalterMitWert(); !schalter.isEmpty()) {
        fehler_ = Fehler::WertUnerwartet;
        fehlerOption_ = schalter;
    } else {
        // The parser takes the next argument as the value whatever it is: only the last can lack one.
        fehler_ = Fehler::WertFehlt;
        fehlerOption_ = args.isEmpty() ? QString() : args.last();
    }
    return false;
}

// The parser names an unknown option without its dashes; the message shows it as typed.
QString CommandLine::wieGetippt(const QString& name) const {
    for (const QString& a : optionsTeil(args_)) {
        if (!istOption(a)) continue;
        const QString teil = a.section(QLatin1Char('='), 0, 0);
        if (teil == QLatin1String("--") + name || teil == QLatin1Char('-') + name) return teil;
        // Single letters run together ("-xq"): the argument that holds the unknown letter.
        if (!a.startsWith(QLatin1String("--")) && teil.mid(1).contains(name)) return teil;
    }
    return QLatin1String("--") + name;
}

// A switch given a value ("--quiet=1"), as typed; empty when there is none.
QString CommandLine::schalterMitWert() const {
    for (const QString& a : optionsTeil(args_)) {
        if (!istOption(a) || !a.contains(QLatin1Char('='))) continue;
        const QString teil = a.section(QLatin1Char('='), 0, 0);
        QString name = teil;
        while (name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
        for (const Option& o : optionen_)
            if (o.wert.isEmpty() && o.namen.contains(name)) return teil;
    }
    return {};
}

QString CommandLine::fehlerText() const {
    switch (fehler_) {
    case Fehler::Keiner: return {};
    case Fehler::UnbekannteOption: return QStringLiteral("Unbekannte Option: %1").arg(fehlerOption_);
    case Fehler::WertFehlt: return QStringLiteral("Zur Option %1 fehlt der Wert").arg(fehlerOption_);
    case Fehler::WertUnerwartet: return QStringLiteral("Zur Option %1 gehört kein Wert").arg(fehlerOption_);
    }
    return {};
}

QString CommandLine::usageLines(int spalte) const {
    const QString einzug(spalte, QLatin1Char(' '));
    QString text;
    for (const Option& o : optionen_) {
        if (o.verborgen) continue;
        if (o.namen.isEmpty()) {
            text += o.hilfe + QLatin1Char('\n');
            continue;
        }
        QString name;
        for (const QString& n : o.namen)
            if (n.size() > name.size()) name = n;
        QString links = QLatin1String("  --") + name;
        if (!o.wert.isEmpty()) links += QLatin1Char(' ') + o.wert;
        text += links.size() + 2 > spalte ? links + QLatin1Char('\n') + einzug : links.leftJustified(spalte);
        text += QString(o.hilfe).replace(QLatin1String("\n"), QLatin1Char('\n') + einzug) + QLatin1Char('\n');
    }
    return text;
}

QString CommandLine::optionTable() const {
    QString table;
    for (const Option& o : optionen_) {
        if (o.verborgen) continue;
        const QString help = QString(o.hilfe).replace(QLatin1Char('\n'), QLatin1Char(' '));
        table += (o.namen.isEmpty() ? QStringLiteral("heading") : QStringLiteral("option")) + QLatin1Char('\t') +
                 o.namen.join(QLatin1Char(',')) + QLatin1Char('\t') + o.wert + QLatin1Char('\t') + help +
                 QLatin1Char('\t') + o.choices.join(QLatin1Char('|')) + QLatin1Char('\n');
    }
    return table;
}
