#include "base/core/CommandLine.h"

#include <QCoreApplication>
#include <QHash>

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

constexpr int kLineWidth = 80;

// A long name: the longest of its names.
QString longName(const Option& o) {
    QString name;
    for (const QString& n : o.names)
        if (n.size() > name.size()) name = n;
    return name;
}

// `text` broken at blanks into lines of at most `width` characters (a longer word stays whole).
QStringList brokenLines(const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}

}  // namespace

CommandLine::CommandLine(std::vector<Option> options, QCommandLineParser::SingleDashWordOptionMode mode)
    : options_(std::move(options)), shown_(options_), wrapped_(options_.size(), false) {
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
    case Error::UnknownOption: return QCoreApplication::translate("CommandLine", "Unbekannte Option: %1").arg(errorOption_);
    case Error::ValueMissing: return QCoreApplication::translate("CommandLine", "Zur Option %1 fehlt der Wert").arg(errorOption_);
    case Error::UnexpectedValue:
        return QCoreApplication::translate("CommandLine", "Zur Option %1 gehört kein Wert").arg(errorOption_);
    }
    return {};
}

void CommandLine::translate(const char* table) {
    QHash<QString, QStringList> options, headings;
    for (const QString& line : QString::fromUtf8(table).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 4 && f[0] == QLatin1String("option")) options.insert(f[1], f);
        else if (f.size() == 3 && f[0] == QLatin1String("heading")) headings.insert(f[1], f);
    }
    for (size_t i = 0; i < options_.size(); ++i) {
        const Option& o = options_[i];
        Option& shown = shown_[i];
        if (o.names.isEmpty()) {
            if (const auto h = headings.constFind(o.help); h != headings.cend()) {
                shown.help = h->at(2);
                wrapped_[i] = true;
            }
        } else if (const auto t = options.constFind(longName(o)); t != options.cend()) {
            shown.wert = t->at(2);
            shown.help = t->at(3);
            wrapped_[i] = true;
        }
    }
}

QString CommandLine::usageLines(int column) const {
    const QString indent(column, QLatin1Char(' '));
    QString text;
    for (size_t i = 0; i < shown_.size(); ++i) {
        const Option& o = shown_[i];
        if (o.hidden) continue;
        if (o.names.isEmpty()) {
            text += o.help + QLatin1Char('\n');
            continue;
        }
        QString left = QLatin1String("  --") + longName(o);
        if (!o.wert.isEmpty()) left += QLatin1Char(' ') + o.wert;
        text += left.size() + 2 > column ? left + QLatin1Char('\n') + indent : left.leftJustified(column);
        const QStringList lines = wrapped_[i] ? brokenLines(o.help, kLineWidth - column) : o.help.split(QLatin1Char('\n'));
        text += lines.join(QLatin1Char('\n') + indent) + QLatin1Char('\n');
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
