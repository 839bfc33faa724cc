#pragma once
// A command line read with Qt's option parser (QtCore only) and described once, as a
// table: each option's names, the name of its value and its help text. The same table
// gives the parser its options and the usage text its option lines, so a further option
// is one line in the table and one line where its value is taken.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <vector>

struct Option {
    QStringList names;        // {"interval"}, {"h", "help"}; none: a heading line of the usage text
    QString wert;             // name of the value ("S"); empty for a switch
    QString help;             // help text; lines after a "\n" start at the help column
    bool hidden = false;      // accepted, but not listed in the usage text
    QStringList choices = {}; // the values the option takes, when they are a fixed few (for completion)
};

class CommandLine {
public:
    enum class Error { NoError, UnknownOption, ValueMissing, UnexpectedValue };

    explicit CommandLine(std::vector<Option> options, QCommandLineParser::SingleDashWordOptionMode mode =
                                                           QCommandLineParser::ParseAsCompactedShortOptions);

    // Reads the arguments (without the program name). False when an option is unknown,
    // lacks its value or is a switch given a value; error() and errorOption() say which.
    // "--" ends the options: everything after it is a free argument.
    // Every table also answers the hidden switch --option-table: it prints optionTable()
    // on the standard output and ends the program with status 0 (the build makes the man
    // pages and the shell completion from it, so they say what the program parses).
    bool parse(const QStringList& args);
    Error error() const { return error_; }
    QString errorOption() const { return errorOption_; }     // the option as typed ("--count")
    // "Unbekannte Option: --x", "Zur Option --x fehlt der Wert", "Zur Option --x gehört kein Wert".
    QString errorText() const;

    bool isSet(const QString& name) const { return parser_.isSet(name); }
    QString value(const QString& name) const { return parser_.value(name); }   // the last one given
    QStringList values(const QString& name) const { return parser_.values(name); }
    QStringList positional() const { return parser_.positionalArguments(); }

    // The usage text in the program's other language: takes the value names and help texts
    // from `table`, the lines of the program's translation file (tools/tkv-man/pages/
    // <program>.<lang>.options, built into the program; the other language's man page is
    // made from the same file):
    //   option <TAB> long name <TAB> value name <TAB> help      heading <TAB> text <TAB> its translation
    // Blank lines and lines starting with "#" are skipped. An option or heading the table does
    // not name keeps its own text (the build checks that it names every one). A translated
    // text is one line: usageLines() breaks it at blanks to fit 80 columns.
    // Parsing and optionTable() are not affected.
    void translate(const char* table);

    // The option lines of a usage text: "  --name WERT", the help text from column `column`
    // on (on a line of its own below a name too long for the column).
    QString usageLines(int column) const;
    // The listed options, one line each, fields separated by tabs:
    //   option <TAB> names (comma-separated) <TAB> value name <TAB> help <TAB> choices ("|")
    //   heading <TAB> <TAB> <TAB> text <TAB>
    // Line breaks of a help text become blanks.
    QString optionTable() const;

private:
    QString asTyped(const QString& name) const;
    QString switchWithValue() const;

    std::vector<Option> options_;
    std::vector<Option> shown_;      // as the usage text shows them: options_, or translated
    std::vector<bool> wrapped_;      // per entry of shown_: broken to the line width
    QCommandLineParser parser_;
    QStringList args_;
    Error error_ = Error::NoError;
    QString errorOption_;
};
