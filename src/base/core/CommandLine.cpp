#include "base/core/CommandLine.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The options part of the arguments: up to "--".
QStringList optionsPart(const QStringList& args) {
    const qsizetype end = args.indexOf(QStringLiteral("--"));
    return end < 0 ? args : args.mid(0, end);
}

bool isOption(const QString& a) { return a.startsWith(QLatin1Char('-')) && a != QLatin1String("-"); }

const QString kOptionTable = QStringLiteral("option-table");

}  // namespace

CommandLine::CommandLine(std::vector<Option> options, QCommandLineParser::SingleDashWordOptionMode mode)
    : options_(std::move(options)) {
    parser_.setSingleDashWordOptionMode(mode);
    for (const Option& o : options_)
        if (!o.names.isEmpty()) parser_.addOption(QCommandLineOption(o.names, o.help, o.wert));
    parser_.addOption(QCommandLineOption(kOptionTable));
}

bool CommandLine::parse(const QStringList& args) {
    args_ = args;
    error_ = Error::NoError;
    errorOption_.clear();
    if (parser_.parse(QStringList{QStringLiteral("-")} + args)) {   // the parser skips a program name
        if (parser_.isSet(kOptionTable)) {
            const QByteArray table = optionTable().toUtf8();
            std::fwrite(table.constData(), 1, size_t(table.size()), stdout);
            std::exit(0);
        }
        return true;
    }
    const QStringList unknown = parser_.unknownOptionNames();
    if (!unknown.isEmpty()) {
        error_ = Error::UnknownOption;
        errorOption_ = asTyped(unknown.first());
    } else if (const QString flag = switchWithValue(); !flag.isEmpty()) {
        error_ = Error::UnexpectedValue;
        errorOption_ = flag;
    } else {
        // The parser takes the next argument as the value whatever it is: only the last can lack one.
        error_ = Error::ValueMissing;
        errorOption_ = args.isEmpty() ? QString() : args.last();
    }
    return false;
}

// The parser names an unknown option without its dashes; the message shows it as typed.
QString CommandLine::asTyped(const QString& name) const {
    for (const QString& a : optionsPart(args_)) {
        if (!isOption(a)) continue;
        const QString part = a.section(QLatin1Char('='), 0, 0);
        if (part == QLatin1String("--") + name || part == QLatin1Char('-') + name) return part;
        // Single letters run together ("-xq"): the argument that holds the unknown letter.
        if (!a.startsWith(QLatin1String("--")) && part.mid(1).contains(name)) return part;
    }
    return QLatin1String("--") + name;
}

// A switch given a value ("--quiet=1"), as typed; empty when there is none.
QString CommandLine::switchWithValue() const {
    for (const QString& a : optionsPart(args_)) {
        if (!isOption(a) || !a.contains(QLatin1Char('='))) continue;
        const QString part = a.section(QLatin1Char('='), 0, 0);
        QString name = part;
        while (name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
        for (const Option& o : options_)
            if (o.wert.isEmpty() && o.names.contains(name)) return part;
    }
    return {};
}

QString CommandLine::errorText() const {
    switch (error_) {
    case Error::NoError: return {};
    case Error::UnknownOption: return QStringLiteral("Unbekannte Option: %1").arg(errorOption_);
    case Error::ValueMissing: return QStringLiteral("Zur Option %1 fehlt der Wert").arg(errorOption_);
    case Error::UnexpectedValue: return QStringLiteral("Zur Option %1 gehört kein Wert").arg(errorOption_);
    }
    return {};
}

QString CommandLine::usageLines(int column) const {
    const QString indent(column, QLatin1Char(' '));
    QString text;
    for (const Option& o : options_) {
        if (o.hidden) continue;
        if (o.names.isEmpty()) {
            text += o.help + QLatin1Char('\n');
            continue;
        }
        QString name;
        for (const QString& n : o.names)
            if (n.size() > name.size()) name = n;
        QString left = QLatin1String("  --") + name;
        if (!o.wert.isEmpty()) left += QLatin1Char(' ') + o.wert;
        text += left.size() + 2 > column ? left + QLatin1Char('\n') + indent : left.leftJustified(column);
        text += QString(o.help).replace(QLatin1String("\n"), QLatin1Char('\n') + indent) + QLatin1Char('\n');
    }
    return text;
}

QString CommandLine::optionTable() const {
    QString table;
    for (const Option& o : options_) {
        if (o.hidden) continue;
        const QString help = QString(o.help).replace(QLatin1Char('\n'), QLatin1Char(' '));
        table += (o.names.isEmpty() ? QStringLiteral("heading") : QStringLiteral("option")) + QLatin1Char('\t') +
                 o.names.join(QLatin1Char(',')) + QLatin1Char('\t') + o.wert + QLatin1Char('\t') + help +
                 QLatin1Char('\t') + o.choices.join(QLatin1Char('|')) + QLatin1Char('\n');
    }
    return table;
}
