#include "base/core/Messages.h"

#include "base/core/V.h"
#include "platform/Dialogs.h"

QString MeldungText(int number, const QString& basisName) {
    switch (number) {
    case 1: return QStringLiteral("Kein Dateiname eingegeben");
    case 2: return QStringLiteral("Messreihe wurde abgeschlossen");
    case 3: return QStringLiteral("obere Grenze muss größer als die untere Grenze sein");
    case 4: return QStringLiteral("Fehler bei der Datenübertragung");
    case 5: return QStringLiteral("Datenübertragung abgeschlossen");
    case 6: return QStringLiteral("Datei erfolgreich importiert");
    case 7: return QStringLiteral("Die Intervallzeit darf zw. 0.1 und 32000 sek liegen");
    case 8: return QStringLiteral("Die max. Temperatur beträgt 1150 °C");
    case 9: return QStringLiteral("Die min. Temperatur beträgt -200 °C");
    case 10: return QStringLiteral("unbekanntes Datenformat");
    case 11: return QStringLiteral("Parameter sind abgespeichert");
    case 12: return QStringLiteral("Datenübertragung abgebrochen");
    case 14: return QStringLiteral("Die Datei existiert nicht");
    case 15: return QStringLiteral("Start-Datum nicht korrekt");
    case 16: return QStringLiteral("Start-Zeit nicht korrekt");
    case 17: return QStringLiteral("Export-Datei konnte nicht oder nicht vollständig erstellt werden");
    case 19: return QStringLiteral("Fehler beim Öffnen der Datei");
    case 20: return QStringLiteral("Fehler beim Laden der Datei");
    case 21: return QStringLiteral("Messkurve wurde in die Zwischenablage kopiert");
    case 22: return QStringLiteral("Parameter wurden in die Zwischenablage kopiert");
    case 24: return QStringLiteral("Tabelle wurden in die Zwischenablage kopiert");
    case 25: return QStringLiteral("Datenübertragung abgebrochen");
    case 26: return QStringLiteral("Die Datei enthält keine Messwerte");
    case 27: return QStringLiteral("Die Datei existiert");
    case 28: return QStringLiteral("Soll sie überschrieben werden ?");
    case 29: return QStringLiteral("Dateiname fehlerhaft");
    case 30: return QStringLiteral("Fehler beim Speichern der .HED Datei");
    case 31: return QStringLiteral("Die serielle Schnittstelle ist nicht verfügbar");
    case 33: return QStringLiteral("Fehler beim Speichern der .DAT Datei");
    case 34: return QStringLiteral("Daten in Datei   '") + basisName + QStringLiteral("TAB") + QStringLiteral("'   exportiert");
    case 36: return QStringLiteral("'   exportiert");
    case 42: return QStringLiteral("Datenübertragung abgebrochen\r\n");
    case 52: return QStringLiteral("Messkurve wurde in die Zwischenablage kopiert");
    case 55: return QStringLiteral("Das Datum hat ein falsches Format");
    case 57: return QStringLiteral("keine Datensätze gefunden");
    case 58: return QStringLiteral("Fehler beim Drucken");
    case 61: return QStringLiteral("Die Datei ") + QStringLiteral(" existiert");
    default: return QString();
    }
}

QString MessageTimSave() { return QStringLiteral("Fehler beim Speichern der .TIM Datei"); }

void Messages::ShowError(int number) { ShowErrorText(MeldungText(number, v_.BasisName)); }

void Messages::ShowErrorText(const QString& text) {
    dialogs_.messageBox(MsgIcon::Critical, QStringLiteral("Fehler-Meldung"), text, MsgButtons::Ok);
}

void Messages::ShowInfo(int number) {
    dialogs_.messageBox(MsgIcon::Information, QStringLiteral("System-Meldung"), MeldungText(number, v_.BasisName), MsgButtons::Ok);
}

bool Messages::AskOkCancel(const QString& text) {
    return dialogs_.messageBox(MsgIcon::Question, QString(), text, MsgButtons::OkCancel) != MsgResult::Ok;
}

void Messages::SetStatus(const QString& text) {
    status_ = text;
    if (statusSink) statusSink(text);
}
