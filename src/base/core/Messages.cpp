#include "base/core/Messages.h"

#include "base/core/V.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>

QString MeldungText(int number, const QString& basisName) {
    switch (number) {
    case 1: return QCoreApplication::translate("Messages", "Kein Dateiname eingegeben");
    case 2: return QCoreApplication::translate("Messages", "Messreihe wurde abgeschlossen");
    case 3: return QCoreApplication::translate("Messages", "obere Grenze muss größer als die untere Grenze sein");
    case 4: return QCoreApplication::translate("Messages", "Fehler bei der Datenübertragung");
    case 5: return QCoreApplication::translate("Messages", "Datenübertragung abgeschlossen");
    case 6: return QCoreApplication::translate("Messages", "Datei erfolgreich importiert");
    case 7: return QCoreApplication::translate("Messages", "Die Intervallzeit darf zw. 0.1 und 32000 sek liegen");
    case 8: return QCoreApplication::translate("Messages", "Die max. Temperatur beträgt 1150 °C");
    case 9: return QCoreApplication::translate("Messages", "Die min. Temperatur beträgt -200 °C");
    case 10: return QCoreApplication::translate("Messages", "unbekanntes Datenformat");
    case 11: return QCoreApplication::translate("Messages", "Parameter sind abgespeichert");
    case 12: return QCoreApplication::translate("Messages", "Datenübertragung abgebrochen");
    case 14: return QCoreApplication::translate("Messages", "Die Datei existiert nicht");
    case 15: return QCoreApplication::translate("Messages", "Start-Datum nicht korrekt");
    case 16: return QCoreApplication::translate("Messages", "Start-Zeit nicht korrekt");
    case 17: return QCoreApplication::translate("Messages", "Export-Datei konnte nicht oder nicht vollständig erstellt werden");
    case 19: return QCoreApplication::translate("Messages", "Fehler beim Öffnen der Datei");
    case 20: return QCoreApplication::translate("Messages", "Fehler beim Laden der Datei");
    case 21: return QCoreApplication::translate("Messages", "Messkurve wurde in die Zwischenablage kopiert");
    case 22: return QCoreApplication::translate("Messages", "Parameter wurden in die Zwischenablage kopiert");
    case 24: return QCoreApplication::translate("Messages", "Tabelle wurden in die Zwischenablage kopiert");
    case 25: return QCoreApplication::translate("Messages", "Datenübertragung abgebrochen");
    case 26: return QCoreApplication::translate("Messages", "Die Datei enthält keine Messwerte");
    case 27: return QCoreApplication::translate("Messages", "Die Datei existiert");
    case 28: return QCoreApplication::translate("Messages", "Soll sie überschrieben werden ?");
    case 29: return QCoreApplication::translate("Messages", "Dateiname fehlerhaft");
    case 30: return QCoreApplication::translate("Messages", "Fehler beim Speichern der .HED Datei");
    case 31: return QCoreApplication::translate("Messages", "Die serielle Schnittstelle ist nicht verfügbar");
    case 33: return QCoreApplication::translate("Messages", "Fehler beim Speichern der .DAT Datei");
    case 34: return QCoreApplication::translate("Messages", "Daten in Datei   '%1'   exportiert").arg(basisName + QStringLiteral("TAB"));
    case 36: return QCoreApplication::translate("Messages", "'   exportiert");
    case 42: return QCoreApplication::translate("Messages", "Datenübertragung abgebrochen") + QStringLiteral("\r\n");
    case 52: return QCoreApplication::translate("Messages", "Messkurve wurde in die Zwischenablage kopiert");
    case 55: return QCoreApplication::translate("Messages", "Das Datum hat ein falsches Format");
    case 57: return QCoreApplication::translate("Messages", "keine Datensätze gefunden");
    case 58: return QCoreApplication::translate("Messages", "Fehler beim Drucken");
    case 61: return QCoreApplication::translate("Messages", "Die Datei  existiert");
    default: return QString();
    }
}

QString MessageTimSave() { return QCoreApplication::translate("Messages", "Fehler beim Speichern der .TIM Datei"); }

void Messages::ShowError(int number) { ShowErrorText(MeldungText(number, v_.BasisName)); }

void Messages::ShowErrorText(const QString& text) {
    dialogs_.messageBox(MsgIcon::Critical, QCoreApplication::translate("Messages", "Fehler-Meldung"), text, MsgButtons::Ok);
}

void Messages::ShowInfo(int number) {
    dialogs_.messageBox(MsgIcon::Information, QCoreApplication::translate("Messages", "System-Meldung"), MeldungText(number, v_.BasisName), MsgButtons::Ok);
}

bool Messages::AskOkCancel(const QString& text) {
    return dialogs_.messageBox(MsgIcon::Question, QString(), text, MsgButtons::OkCancel) != MsgResult::Ok;
}

void Messages::SetStatus(const QString& text) {
    status_ = text;
    if (statusSink) statusSink(text);
}
