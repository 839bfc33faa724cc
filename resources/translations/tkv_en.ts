<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>AlarmNotification</name>
    <message>
        <source>TKV – Start-Bedingung</source>
        <translation>TKV – start condition</translation>
    </message>
    <message>
        <source>TKV – Stop-Bedingung</source>
        <translation>TKV – stop condition</translation>
    </message>
    <message>
        <source>TKV – Überwachung</source>
        <translation>TKV – monitoring</translation>
    </message>
    <message>
        <source>de_DE</source>
        <translation>en_US</translation>
    </message>
    <message>
        <source>Kanal %1 über %2%3</source>
        <translation>Channel %1 above %2%3</translation>
    </message>
    <message>
        <source>Kanal %1 unter %2%3</source>
        <translation>Channel %1 below %2%3</translation>
    </message>
    <message>
        <source> und </source>
        <translation> and </translation>
    </message>
    <message>
        <source> um </source>
        <translation> at </translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Unbekannte Option: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Zur Option %1 fehlt der Wert</source>
        <translation>The option %1 lacks its value</translation>
    </message>
    <message>
        <source>Zur Option %1 gehört kein Wert</source>
        <translation>The option %1 takes no value</translation>
    </message>
</context>
<context>
    <name>CsvConvert</name>
    <message>
        <source>: keine Messreihe im Ordner</source>
        <translation>: no series in the folder</translation>
    </message>
    <message>
        <source>: keine Messreihe (erwartet wird eine .HED- oder .DAT-Datei, ihr Name ohne Endung oder ein Ordner)</source>
        <translation>: not a series (expected a .HED or .DAT file, its name without the extension, or a folder)</translation>
    </message>
    <message>
        <source>: Datei oder Ordner nicht gefunden</source>
        <translation>: file or folder not found</translation>
    </message>
    <message>
        <source>: Kopfdatei (.HED) fehlt</source>
        <translation>: header file (.HED) missing</translation>
    </message>
    <message>
        <source>: Wertedatei (.DAT) fehlt</source>
        <translation>: values file (.DAT) missing</translation>
    </message>
    <message>
        <source>: Kopfdatei nicht lesbar</source>
        <translation>: header file not readable</translation>
    </message>
    <message>
        <source>: Wertedatei nicht lesbar</source>
        <translation>: values file not readable</translation>
    </message>
    <message>
        <source>: CSV-Datei gibt es schon</source>
        <translation>: CSV file already exists</translation>
    </message>
    <message>
        <source>: Ausgabeordner gibt es nicht</source>
        <translation>: output folder does not exist</translation>
    </message>
    <message>
        <source>: CSV-Datei kann nicht geschrieben werden (</source>
        <translation>: CSV file cannot be written (</translation>
    </message>
</context>
<context>
    <name>CsvExport</name>
    <message>
        <source>%1 Zeilen für %2 Messungen</source>
        <translation>%1 lines for %2 values</translation>
    </message>
    <message>
        <source>Zeiten aus Startzeit und Intervall berechnet, die TIM-Datei passt nicht: </source>
        <translation>Times computed from the start time and interval, the TIM file does not fit: </translation>
    </message>
</context>
<context>
    <name>CurvePrint</name>
    <message>
        <source>untere Temperaturgrenze</source>
        <translation>lower temperature limit</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>obere Temperaturgrenze</source>
        <translation>upper temperature limit</translation>
    </message>
    <message>
        <source>Intervallzeit </source>
        <translation>Interval </translation>
    </message>
    <message>
        <source> sek</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Anzahl Messwerte</source>
        <translation>Number of values</translation>
    </message>
    <message>
        <source>Start-Datum</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>Start-Zeit</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>Kanal 1  </source>
        <translation>Channel 1  </translation>
    </message>
    <message>
        <source>Kanal 2  </source>
        <translation>Channel 2  </translation>
    </message>
    <message>
        <source>Triggerschwelle</source>
        <translation>Trigger threshold</translation>
    </message>
    <message>
        <source>kleinste Temperatur</source>
        <translation>lowest temperature</translation>
    </message>
    <message>
        <source>größte Temperatur</source>
        <translation>highest temperature</translation>
    </message>
    <message>
        <source>Durchschnitts-Temperatur</source>
        <translation>average temperature</translation>
    </message>
</context>
<context>
    <name>DeviceController</name>
    <message>
        <source>Messgerät wird von einem anderen TKV-Fenster benutzt</source>
        <translation>The instrument is in use by another TKV window</translation>
    </message>
</context>
<context>
    <name>DownloadEngine</name>
    <message>
        <source>Wechseln Sie in den Mode 1 und bringen Sie die kleine Anzeige in die Stellung ON</source>
        <translation>Switch to mode 1 and set the small display to ON</translation>
    </message>
    <message>
        <source>Drücken Sie bitte die Minus-Taste am Messgerät</source>
        <translation>Please press the minus key on the instrument</translation>
    </message>
    <message>
        <source>Die Daten werden übertragen</source>
        <translation>The data are being transferred</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Messwerte *.DAT |*.DAT|Alle Dateien *.* |*.*</source>
        <translation>Values *.DAT |*.DAT|All files *.* |*.*</translation>
    </message>
    <message>
        <source>Neue Datei erstellen</source>
        <translation>Create a new file</translation>
    </message>
    <message>
        <source>Datei öffnen</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Datei speichern unter</source>
        <translation>Save file as</translation>
    </message>
    <message>
        <source>Die Datei ist leer: </source>
        <translation>The file is empty: </translation>
    </message>
    <message>
        <source>Sollen die Messwerte in der Datei gelöscht werden ?</source>
        <translation>Delete the values in the file?</translation>
    </message>
    <message>
        <source>Die Datei existiert</source>
        <translation>The file exists</translation>
    </message>
    <message>
        <source>Soll sie überschrieben werden ?</source>
        <translation>Overwrite it?</translation>
    </message>
    <message>
        <source> Daten in Datei &apos;%1&apos; exportiert</source>
        <translation> Data exported to file &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>FileCommandsController</name>
    <message>
        <source>Messwerte exportieren</source>
        <translation>Export values</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Messwerte kopieren</source>
        <translation>Copy values</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Messwerte drucken</source>
        <translation>Print values</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Seitenansicht Tabelle</source>
        <translation>Table print preview</translation>
    </message>
    <message>
        <source>Anzeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Export als CSV</source>
        <translation>Export as CSV</translation>
    </message>
    <message>
        <source>CSV-Dateien *.csv |*.csv|Alle Dateien *.* |*.*</source>
        <translation>CSV files *.csv |*.csv|All files *.* |*.*</translation>
    </message>
</context>
<context>
    <name>FrmConfigScrn</name>
    <message>
        <source>Schnittstellen-Konfiguration</source>
        <translation>Port configuration</translation>
    </message>
    <message>
        <source>&amp;Com Port</source>
        <translation>&amp;Com port</translation>
    </message>
    <message>
        <source>nicht verwenden</source>
        <translation>do not use</translation>
    </message>
    <message>
        <source>&amp;Baud Rate</source>
        <translation>&amp;Baud rate</translation>
    </message>
    <message>
        <source>&amp;Parität</source>
        <translation>&amp;Parity</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>gerade</source>
        <translation>even</translation>
    </message>
    <message>
        <source>ungerade</source>
        <translation>odd</translation>
    </message>
    <message>
        <source>&amp;Daten Bits</source>
        <translation>&amp;Data bits</translation>
    </message>
    <message>
        <source>&amp;Stop Bits</source>
        <translation>&amp;Stop bits</translation>
    </message>
    <message>
        <source>&amp;Protokoll</source>
        <translation>&amp;Flow control</translation>
    </message>
    <message>
        <source>keines</source>
        <translation>none</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>FrmExport</name>
    <message>
        <source>Bereich für Tabelle</source>
        <translation>Range for the table</translation>
    </message>
    <message>
        <source>erster Messwert</source>
        <translation>first value</translation>
    </message>
    <message>
        <source>letzter Messwert</source>
        <translation>last value</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Nummer des ersten Messwertes, der in die Tabelle geschrieben wird</source>
        <translation>Number of the first value written to the table</translation>
    </message>
    <message>
        <source>Nummer des letzten Messwertes, der in die Tabelle geschrieben wird</source>
        <translation>Number of the last value written to the table</translation>
    </message>
</context>
<context>
    <name>FrmGerTyp</name>
    <message>
        <source>Sonstige</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Messgerät</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Messgerätetyp wählen :</source>
        <translation>Choose the instrument type :</translation>
    </message>
    <message>
        <source>an</source>
        <translation>on</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>kein</source>
        <translation>none</translation>
    </message>
    <message>
        <source>derzeitige Schnittstellen-Einstellungen :</source>
        <translation>current port settings :</translation>
    </message>
    <message>
        <source>Schnittstelle konfigurieren</source>
        <translation>Configure port</translation>
    </message>
    <message>
        <source>Schnittstelle zurücksetzen</source>
        <translation>Reset port</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>sigrok-Messgerät</source>
        <translation>sigrok instrument</translation>
    </message>
    <message>
        <source>Vorgabe des Treibers (z. B. 9600/8n1)</source>
        <translation>the driver&apos;s default (e.g. 9600/8n1)</translation>
    </message>
    <message>
        <source>Treiber :</source>
        <translation>Driver :</translation>
    </message>
    <message>
        <source>Schnittstelle (conn) :</source>
        <translation>Port (conn) :</translation>
    </message>
    <message>
        <source>Parameter (serialcomm) :</source>
        <translation>Parameters (serialcomm) :</translation>
    </message>
    <message>
        <source>erster Kanal des Messgeräts</source>
        <translation>the instrument&apos;s first channel</translation>
    </message>
    <message>
        <source>Kanal %1 :</source>
        <translation>Channel %1 :</translation>
    </message>
    <message>
        <source>Kanäle abfragen</source>
        <translation>Ask for channels</translation>
    </message>
    <message>
        <source>keiner</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Erst Treiber und Schnittstelle angeben, dann die Kanäle abfragen</source>
        <translation>Enter the driver and the port first, then ask for the channels</translation>
    </message>
    <message>
        <source>Frage das Messgerät an %1 nach seinen Kanälen …</source>
        <translation>Asking the instrument on %1 for its channels …</translation>
    </message>
    <message>
        <source>Die Schnittstelle %1 gibt es nicht</source>
        <translation>There is no port %1</translation>
    </message>
    <message>
        <source>Der sigrok-Treiber &quot;%1&quot; ist nicht installiert</source>
        <translation>The sigrok driver &quot;%1&quot; is not installed</translation>
    </message>
    <message>
        <source>Kein Messgerät (Treiber %1) antwortet an %2</source>
        <translation>No instrument (driver %1) answers on %2</translation>
    </message>
    <message>
        <source>; die Kanäle bleiben, wie sie sind</source>
        <translation>; the channels stay as they are</translation>
    </message>
    <message>
        <source>Das Messgerät hat die Kanäle %1</source>
        <translation>The instrument has the channels %1</translation>
    </message>
    <message>
        <source>; einen Kanal %1 hat es nicht</source>
        <translation>; it has no channel %1</translation>
    </message>
    <message>
        <source>Vorgabe des Treibers</source>
        <translation>the driver&apos;s default</translation>
    </message>
    <message>
        <source>Bitte einen sigrok-Treiber wählen</source>
        <translation>Please choose a sigrok driver</translation>
    </message>
    <message>
        <source>Bitte die Schnittstelle des Messgeräts angeben (z. B. /dev/ttyUSB0)</source>
        <translation>Please enter the instrument&apos;s port (e.g. /dev/ttyUSB0)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; darf keinen Doppelpunkt enthalten</source>
        <translation>&quot;%1&quot; must not contain a colon</translation>
    </message>
    <message>
        <source>Kanal 2 braucht einen Kanal 1</source>
        <translation>Channel 2 needs a channel 1</translation>
    </message>
    <message>
        <source>Die Einstellungen des sigrok-Messgeräts konnten nicht gespeichert werden.</source>
        <translation>The sigrok instrument&apos;s settings could not be saved.</translation>
    </message>
</context>
<context>
    <name>FrmInfo</name>
    <message>
        <source>TKV ist freie Software unter der GNU General Public License, Version 3 oder später (GPL-3.0-or-later, siehe Datei LICENSE).
Fremde Teile: Qt (LGPL-3.0), libsigrok (GPL-3.0-or-later), libmosquitto (EPL-2.0 oder EDL-1.0), dygraphs in der Fernanzeige (MIT).</source>
        <translation>TKV is free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later, see the file LICENSE).
Third-party parts: Qt (LGPL-3.0), libsigrok (GPL-3.0-or-later), libmosquitto (EPL-2.0 or EDL-1.0), dygraphs in the live page (MIT).</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Messdatenerfassung</source>
        <translation>Data acquisition</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
</context>
<context>
    <name>FrmMain</name>
    <message>
        <source>Kanal 1</source>
        <translation>Channel 1</translation>
    </message>
    <message>
        <source>Kanal 2</source>
        <translation>Channel 2</translation>
    </message>
    <message>
        <source>Messung</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Start-Zeit</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>Start-Bedingung</source>
        <translation>Start condition</translation>
    </message>
    <message>
        <source>Stop-Bedingung</source>
        <translation>Stop condition</translation>
    </message>
    <message>
        <source>Min-Max</source>
        <translation>Min-Max</translation>
    </message>
    <message>
        <source>Überwachung</source>
        <translation>Monitoring</translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>obere Grenze</source>
        <translation>upper limit</translation>
    </message>
    <message>
        <source>untere Grenze</source>
        <translation>lower limit</translation>
    </message>
    <message>
        <source>Intervallzeit</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>sek</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Anzahl Messwerte</source>
        <translation>Number of values</translation>
    </message>
    <message>
        <source>TimeOut (max 65000 ms)</source>
        <translation>Time-out (max 65000 ms)</translation>
    </message>
    <message>
        <source>nur noch in Registry änderbar !</source>
        <translation>can only be changed in the settings file!</translation>
    </message>
    <message>
        <source>Grenzen anpassen</source>
        <translation>Fit limits</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Monat</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Stunde</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>&amp;Heute</source>
        <translation>&amp;Today</translation>
    </message>
    <message>
        <source>Schwelle</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Verknüpfung</source>
        <translation>Combination</translation>
    </message>
    <message>
        <source>Aktion</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Signalton</source>
        <translation>Beep</translation>
    </message>
    <message>
        <source>Programm starten</source>
        <translation>Start program</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Durchschnitt</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Neu ...</source>
        <translation>&amp;New ...</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen ...</source>
        <translation>&amp;Open ...</translation>
    </message>
    <message>
        <source>S&amp;peichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>S&amp;peichern unter ...</source>
        <translation>Save &amp;as ...</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>Export als CSV ...</source>
        <translation>Export as CSV ...</translation>
    </message>
    <message>
        <source>Messkurve &amp;drucken</source>
        <translation>&amp;Print curve</translation>
    </message>
    <message>
        <source>Tabelle d&amp;rucken</source>
        <translation>Print &amp;table</translation>
    </message>
    <message>
        <source>Seitenansicht Messkurve</source>
        <translation>Print preview curve</translation>
    </message>
    <message>
        <source>Seitenansicht Tabelle</source>
        <translation>Print preview table</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Kopiere &amp;Messkurve</source>
        <translation>Copy &amp;curve</translation>
    </message>
    <message>
        <source>Kopiere &amp;Parameter</source>
        <translation>Copy &amp;parameters</translation>
    </message>
    <message>
        <source>Kopiere &amp;Tabelle</source>
        <translation>Copy &amp;table</translation>
    </message>
    <message>
        <source>Mess&amp;gerät</source>
        <translation>&amp;Instrument</translation>
    </message>
    <message>
        <source>&amp;Auswählen...</source>
        <translation>&amp;Select...</translation>
    </message>
    <message>
        <source>&amp;Messung</source>
        <translation>&amp;Measurement</translation>
    </message>
    <message>
        <source>Daten vom Messgerät holen</source>
        <translation>Get data from the instrument</translation>
    </message>
    <message>
        <source>&amp;Messkurve darstellen</source>
        <translation>&amp;Show curve</translation>
    </message>
    <message>
        <source>Messung &amp;starten</source>
        <translation>&amp;Start measurement</translation>
    </message>
    <message>
        <source>Messung starten mit Zeit/Trigger-&amp;Option</source>
        <translation>Start measurement with time/trigger &amp;option</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>&amp;Handbuch</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>Programm bei Start-Bedingung</source>
        <translation>Program at the start condition</translation>
    </message>
    <message>
        <source>Programm bei Stop-Bedingung</source>
        <translation>Program at the stop condition</translation>
    </message>
    <message>
        <source>Programm bei Überwachung</source>
        <translation>Program at monitoring</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Verkleinern</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Messkurve</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>Parameter der Messreihe</source>
        <translation>Parameters of the series</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Minimum </source>
        <translation>Minimum </translation>
    </message>
    <message>
        <source>Maximum </source>
        <translation>Maximum </translation>
    </message>
    <message>
        <source>Durchschnitt </source>
        <translation>Average </translation>
    </message>
    <message>
        <source>Statuszeile</source>
        <translation>Status line</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Time of day</translation>
    </message>
    <message>
        <source>ohne Schwelle</source>
        <translation>no threshold</translation>
    </message>
    <message>
        <source>unterschreiten der Schwelle</source>
        <translation>falling below the threshold</translation>
    </message>
    <message>
        <source>überschreiten der Schwelle</source>
        <translation>rising above the threshold</translation>
    </message>
    <message>
        <source>Kanal 1 und Kanal 2</source>
        <translation>Channel 1 and channel 2</translation>
    </message>
    <message>
        <source>Kanal 1 oder Kanal 2</source>
        <translation>Channel 1 or channel 2</translation>
    </message>
</context>
<context>
    <name>FrmRcvData</name>
    <message>
        <source>Daten vom Messgerät laden</source>
        <translation>Load data from the instrument</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Hints</name>
    <message>
        <source> Richtung, in der die Triggerschwelle überschritten werden muß</source>
        <translation> Direction in which the trigger threshold must be crossed</translation>
    </message>
    <message>
        <source> Verknüpfung der Kanäle beim Trigger</source>
        <translation> How the channels combine for the trigger</translation>
    </message>
    <message>
        <source> Trägt die aktuelle Zeit als Start-Zeit ein</source>
        <translation> Enters the current time as the start time</translation>
    </message>
    <message>
        <source> Messung starten mit Zeit/Trigger-Option</source>
        <translation> Start measurement with time/trigger option</translation>
    </message>
    <message>
        <source> Anzahl der Messwerte für die aktuelle Messreihe</source>
        <translation> Number of values for the current series</translation>
    </message>
    <message>
        <source> Beschreibung der Messung ( beliebiger Text )</source>
        <translation> Description of the measurement ( any text )</translation>
    </message>
    <message>
        <source> Zeit zwischen zwei Messungen ( max 32000 sek )</source>
        <translation> Time between two values ( max 32000 s )</translation>
    </message>
    <message>
        <source> Start-Zeit Jahr (z.B. 1995)</source>
        <translation> Start time year (e.g. 1995)</translation>
    </message>
    <message>
        <source> letzter Messwert, der empfangen wurde</source>
        <translation> last value received</translation>
    </message>
    <message>
        <source> Start-Zeit Minuten (0 .. 59)</source>
        <translation> Start time minutes (0 .. 59)</translation>
    </message>
    <message>
        <source> Start-Zeit Monat (0..12)</source>
        <translation> Start time month (0..12)</translation>
    </message>
    <message>
        <source> Temperatur-Obergrenze für Graphik</source>
        <translation> Upper temperature limit of the graph</translation>
    </message>
    <message>
        <source> Start-Zeit Stunden (0 .. 23)</source>
        <translation> Start time hours (0 .. 23)</translation>
    </message>
    <message>
        <source> Start-Zeit Tag (0..31)</source>
        <translation> Start time day (0..31)</translation>
    </message>
    <message>
        <source> TimeOut beim Laden vom Messgerät ( 0 = unendlich )</source>
        <translation> Time-out when loading from the instrument ( 0 = none )</translation>
    </message>
    <message>
        <source> Temperatur für die Triggerschwelle</source>
        <translation> Temperature of the trigger threshold</translation>
    </message>
    <message>
        <source> Temperatur-Untergrenze für Graphik</source>
        <translation> Lower temperature limit of the graph</translation>
    </message>
    <message>
        <source> Parameter einstellen</source>
        <translation> Set the parameters</translation>
    </message>
    <message>
        <source> Start-Zeitpukt einstellen</source>
        <translation> Set the start time</translation>
    </message>
    <message>
        <source> Triggerbedingung für Start-Messung einstellen</source>
        <translation> Set the trigger condition for starting the measurement</translation>
    </message>
    <message>
        <source> Triggerbedingung für Stop-Messung einstellen</source>
        <translation> Set the trigger condition for stopping the measurement</translation>
    </message>
    <message>
        <source> Min / Max / Durchschnitt</source>
        <translation> Min / Max / Average</translation>
    </message>
    <message>
        <source> Triggerbedingung für Überwachung einstellen</source>
        <translation> Set the trigger condition for monitoring</translation>
    </message>
    <message>
        <source>Anzeigen der Messwerte als Messkurve</source>
        <translation>Show the values as a curve</translation>
    </message>
    <message>
        <source>Zeitraum zwischen zwei Messungen</source>
        <translation>Time between two values</translation>
    </message>
    <message>
        <source>Anzahl der Messungen bzw zu übertragenden Messwerte</source>
        <translation>Number of values to measure or to transfer</translation>
    </message>
    <message>
        <source>unterer Skalenwert für Messkurve</source>
        <translation>lowest scale value of the curve</translation>
    </message>
    <message>
        <source>oberer Skalenwert für Messkurve</source>
        <translation>highest scale value of the curve</translation>
    </message>
    <message>
        <source>passt obere und untere Skalen-Temperatur an die vorhandenen Mess-Werte an</source>
        <translation>fits the upper and lower scale temperature to the values present</translation>
    </message>
    <message>
        <source>Zoomfaktor (1-128)</source>
        <translation>Zoom factor (1-128)</translation>
    </message>
    <message>
        <source>Anzeige vergrössern</source>
        <translation>Zoom the display in</translation>
    </message>
    <message>
        <source>Anzeige verkleinern</source>
        <translation>Zoom the display out</translation>
    </message>
    <message>
        <source>Zeitangabe für die ausgewählte Position</source>
        <translation>Time at the chosen position</translation>
    </message>
    <message>
        <source>Starten einer Online-Messung</source>
        <translation>Start an online measurement</translation>
    </message>
    <message>
        <source>Beenden einer Online-Messung</source>
        <translation>End an online measurement</translation>
    </message>
</context>
<context>
    <name>LiveModuleLoader</name>
    <message>
        <source>Das Netzmodul für Fernanzeige und MQTT fehlt: %1 (es gehört zur Installation von TKV).</source>
        <translation>The network module for the live view and MQTT is missing: %1 (it is part of the TKV installation).</translation>
    </message>
    <message>
        <source>Das Netzmodul für Fernanzeige und MQTT kann nicht geladen werden: %1 (Meldung des Laders: %2)</source>
        <translation>The network module for the live view and MQTT cannot be loaded: %1 (the loader says: %2)</translation>
    </message>
    <message>
        <source>Das Netzmodul %1 passt nicht zu diesem Programm (andere Version).</source>
        <translation>The network module %1 does not fit this program (another version).</translation>
    </message>
</context>
<context>
    <name>LiveOptions</name>
    <message>
        <source>--listen: &quot;%1&quot; ist keine Angabe der Form [ADRESSE]:PORT.</source>
        <translation>--listen: &quot;%1&quot; is not of the form [ADDRESS]:PORT.</translation>
    </message>
    <message>
        <source>--listen: &quot;%1&quot; ist keine IPv6-Adresse.</source>
        <translation>--listen: &quot;%1&quot; is not an IPv6 address.</translation>
    </message>
    <message>
        <source>--listen: eine IPv6-Adresse steht in eckigen Klammern, zum Beispiel [::1]:8080.</source>
        <translation>--listen: an IPv6 address goes in square brackets, for example [::1]:8080.</translation>
    </message>
    <message>
        <source>--listen: &quot;%1&quot; ist keine IP-Adresse.</source>
        <translation>--listen: &quot;%1&quot; is not an IP address.</translation>
    </message>
    <message>
        <source>--listen: der Port &quot;%1&quot; liegt nicht zwischen 0 und 65535.</source>
        <translation>--listen: the port &quot;%1&quot; is not between 0 and 65535.</translation>
    </message>
    <message>
        <source>Die Schlüsseldatei &quot;%1&quot; kann nicht gelesen werden: </source>
        <translation>The key file &quot;%1&quot; cannot be read: </translation>
    </message>
    <message>
        <source>Das ist keine gewöhnliche Datei.</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>Die Schlüsseldatei &quot;%1&quot; darf jeder Benutzer dieses Rechners %2; so kann jeder seinen eigenen Schlüssel hineinschreiben, und er wird nicht genommen. Abhilfe: chmod o-rw &quot;%1&quot;</source>
        <translation>The key file &quot;%1&quot; may be %2 by every user of this computer; so anyone can write a key of his own into it, and it is not taken. To mend it: chmod o-rw &quot;%1&quot;</translation>
    </message>
    <message>
        <source>lesen und ändern</source>
        <translation>read and changed</translation>
    </message>
    <message>
        <source>ändern</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>Die Schlüsseldatei &quot;%1&quot; darf jeder Benutzer dieses Rechners lesen; so schützt der Schlüssel nichts, und er wird nicht genommen. Abhilfe: chmod o-r &quot;%1&quot;</source>
        <translation>The key file &quot;%1&quot; may be read by every user of this computer; so the key protects nothing, and it is not taken. To mend it: chmod o-r &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Die Schlüsseldatei &quot;%1&quot; ist leer.</source>
        <translation>The key file &quot;%1&quot; is empty.</translation>
    </message>
    <message>
        <source>Die Schlüsseldatei &quot;%1&quot; enthält keinen brauchbaren Schlüssel (eine Zeile aus höchstens 4096 druckbaren ASCII-Zeichen ohne Leerzeichen).</source>
        <translation>The key file &quot;%1&quot; holds no usable key (one line of at most 4096 printable ASCII characters without blanks).</translation>
    </message>
    <message>
        <source>Warnung: Die Fernanzeige auf %1 ist ohne Schlüssel aus dem Netz erreichbar; jeder, der diesen Rechner erreicht, kann Messreihe und Messwerte mitlesen. Abhilfe: ein Schlüssel (--listen-token-file DATEI) oder nur dieser Rechner (--listen PORT).</source>
        <translation>Warning: the live view on %1 can be reached from the network without a key; anyone who reaches this computer can read the series and its values. To mend it: a key (--listen-token-file FILE) or this computer only (--listen PORT).</translation>
    </message>
    <message>
        <source>--listen-token-file gilt nur zusammen mit --listen.</source>
        <translation>--listen-token-file applies only together with --listen.</translation>
    </message>
</context>
<context>
    <name>LiveService</name>
    <message>
        <source>Adresse belegt: </source>
        <translation>Address in use: </translation>
    </message>
    <message>
        <source>Die Fernanzeige kann %1 nicht öffnen: %2</source>
        <translation>The live view cannot open %1: %2</translation>
    </message>
    <message>
        <source>Anfragekopf zu groß (8 KiB).</source>
        <translation>Request head too large (8 KiB).</translation>
    </message>
    <message>
        <source>Anfragekopf nicht in %1 vollständig.</source>
        <translation>Request head not complete within %1.</translation>
    </message>
    <message>
        <source>Fremder Host-Name: ohne Schlüssel antwortet die Fernanzeige nur unter localhost oder ihrer IP-Adresse.</source>
        <translation>Foreign host name: without a key the live view answers only under localhost or its IP address.</translation>
    </message>
    <message>
        <source>Nur GET und HEAD.</source>
        <translation>Only GET and HEAD.</translation>
    </message>
    <message>
        <source>Schlüssel fehlt oder falsch.</source>
        <translation>Key missing or wrong.</translation>
    </message>
    <message>
        <source>Nicht gefunden.</source>
        <translation>Not found.</translation>
    </message>
</context>
<context>
    <name>LiveStart</name>
    <message>
        <source> Fernanzeige ohne Schlüssel im Netz offen: </source>
        <translation> Live page open to the network without a key: </translation>
    </message>
</context>
<context>
    <name>Manual</name>
    <message>
        <source>kein Handbuch (&apos;um_xxx.pdf&apos;) gefunden</source>
        <translation>no manual (&apos;um_xxx.pdf&apos;) found</translation>
    </message>
    <message>
        <source>Fehler beim Aufruf...der Acrobat Reader muss installiert sein</source>
        <translation>Error starting the viewer...a PDF reader must be installed</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Kein Dateiname eingegeben</source>
        <translation>No file name entered</translation>
    </message>
    <message>
        <source>Messreihe wurde abgeschlossen</source>
        <translation>The series has been completed</translation>
    </message>
    <message>
        <source>obere Grenze muss größer als die untere Grenze sein</source>
        <translation>the upper limit must be greater than the lower limit</translation>
    </message>
    <message>
        <source>Fehler bei der Datenübertragung</source>
        <translation>Error in the data transfer</translation>
    </message>
    <message>
        <source>Datenübertragung abgeschlossen</source>
        <translation>Data transfer completed</translation>
    </message>
    <message>
        <source>Datei erfolgreich importiert</source>
        <translation>File imported successfully</translation>
    </message>
    <message>
        <source>Die Intervallzeit darf zw. 0.1 und 32000 sek liegen</source>
        <translation>The interval must lie between 0.1 and 32000 s</translation>
    </message>
    <message>
        <source>Die max. Temperatur beträgt 1150 °C</source>
        <translation>The maximum temperature is 1150 °C</translation>
    </message>
    <message>
        <source>Die min. Temperatur beträgt -200 °C</source>
        <translation>The minimum temperature is -200 °C</translation>
    </message>
    <message>
        <source>unbekanntes Datenformat</source>
        <translation>unknown data format</translation>
    </message>
    <message>
        <source>Parameter sind abgespeichert</source>
        <translation>Parameters have been saved</translation>
    </message>
    <message>
        <source>Datenübertragung abgebrochen</source>
        <translation>Data transfer cancelled</translation>
    </message>
    <message>
        <source>Die Datei existiert nicht</source>
        <translation>The file does not exist</translation>
    </message>
    <message>
        <source>Start-Datum nicht korrekt</source>
        <translation>Start date not correct</translation>
    </message>
    <message>
        <source>Start-Zeit nicht korrekt</source>
        <translation>Start time not correct</translation>
    </message>
    <message>
        <source>Export-Datei konnte nicht oder nicht vollständig erstellt werden</source>
        <translation>The export file could not be written, or not completely</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der Datei</source>
        <translation>Error opening the file</translation>
    </message>
    <message>
        <source>Fehler beim Laden der Datei</source>
        <translation>Error loading the file</translation>
    </message>
    <message>
        <source>Messkurve wurde in die Zwischenablage kopiert</source>
        <translation>The curve has been copied to the clipboard</translation>
    </message>
    <message>
        <source>Parameter wurden in die Zwischenablage kopiert</source>
        <translation>The parameters have been copied to the clipboard</translation>
    </message>
    <message>
        <source>Tabelle wurden in die Zwischenablage kopiert</source>
        <translation>The table has been copied to the clipboard</translation>
    </message>
    <message>
        <source>Die Datei enthält keine Messwerte</source>
        <translation>The file contains no values</translation>
    </message>
    <message>
        <source>Die Datei existiert</source>
        <translation>The file exists</translation>
    </message>
    <message>
        <source>Soll sie überschrieben werden ?</source>
        <translation>Overwrite it?</translation>
    </message>
    <message>
        <source>Dateiname fehlerhaft</source>
        <translation>Invalid file name</translation>
    </message>
    <message>
        <source>Fehler beim Speichern der .HED Datei</source>
        <translation>Error saving the .HED file</translation>
    </message>
    <message>
        <source>Die serielle Schnittstelle ist nicht verfügbar</source>
        <translation>The serial port is not available</translation>
    </message>
    <message>
        <source>Fehler beim Speichern der .DAT Datei</source>
        <translation>Error saving the .DAT file</translation>
    </message>
    <message>
        <source>Daten in Datei   &apos;%1&apos;   exportiert</source>
        <translation>Data exported to file   &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;   exportiert</source>
        <translation>&apos;   exported</translation>
    </message>
    <message>
        <source>Das Datum hat ein falsches Format</source>
        <translation>The date has a wrong format</translation>
    </message>
    <message>
        <source>keine Datensätze gefunden</source>
        <translation>no records found</translation>
    </message>
    <message>
        <source>Fehler beim Drucken</source>
        <translation>Error printing</translation>
    </message>
    <message>
        <source>Die Datei  existiert</source>
        <translation>The file exists</translation>
    </message>
    <message>
        <source>Fehler beim Speichern der .TIM Datei</source>
        <translation>Error saving the .TIM file</translation>
    </message>
    <message>
        <source>Fehler-Meldung</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>System-Meldung</source>
        <translation>System message</translation>
    </message>
</context>
<context>
    <name>MqttSender</name>
    <message>
        <source>Verbindung abgelehnt</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>Zeitüberschreitung</source>
        <translation>timed out</translation>
    </message>
    <message>
        <source>Netz nicht erreichbar</source>
        <translation>network unreachable</translation>
    </message>
    <message>
        <source>Verbindung getrennt</source>
        <translation>connection lost</translation>
    </message>
    <message>
        <source>TLS-Fehler</source>
        <translation>TLS error</translation>
    </message>
    <message>
        <source>Protokollfehler</source>
        <translation>protocol error</translation>
    </message>
    <message>
        <source>keine Antwort</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>Anmeldung abgelehnt: Benutzer oder Passwort falsch</source>
        <translation>login refused: wrong user or password</translation>
    </message>
    <message>
        <source>Anmeldung abgelehnt: nicht berechtigt</source>
        <translation>login refused: not authorised</translation>
    </message>
    <message>
        <source>Verbindung abgelehnt (Code %1)</source>
        <translation>connection refused (code %1)</translation>
    </message>
    <message>
        <source>MQTT: %1 Messwerte nicht gesendet (Broker %2 nicht erreichbar)</source>
        <translation>MQTT: %1 values not sent (broker %2 unreachable)</translation>
    </message>
    <message>
        <source>Name nicht gefunden</source>
        <translation>name not found</translation>
    </message>
    <message>
        <source>kein Speicher</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>MQTT: verbunden mit %1, Themen unter %2/</source>
        <translation>MQTT: connected to %1, topics under %2/</translation>
    </message>
    <message>
        <source>MQTT: wieder verbunden mit %1 (%2 Messwerte warten)</source>
        <translation>MQTT: connected again to %1 (%2 values waiting)</translation>
    </message>
    <message>
        <source>MQTT: Verbindung zu %1 verloren (%2); neuer Versuch alle %3 s</source>
        <translation>MQTT: connection to %1 lost (%2); trying again every %3 s</translation>
    </message>
    <message>
        <source>MQTT: Broker %1 nicht erreichbar (%2); neuer Versuch alle %3 s</source>
        <translation>MQTT: broker %1 unreachable (%2); trying again every %3 s</translation>
    </message>
    <message>
        <source>MQTT: Warteschlange voll (%1 Messwerte); die ältesten werden verworfen</source>
        <translation>MQTT: queue full (%1 values); the oldest are dropped</translation>
    </message>
</context>
<context>
    <name>MqttSettings</name>
    <message>
        <source>keine gewöhnliche Datei</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>zu groß</source>
        <translation>too large</translation>
    </message>
    <message>
        <source>Die MQTT-Angaben gelten nur mit --mqtt HOST[:PORT]</source>
        <translation>The MQTT options apply only with --mqtt HOST[:PORT]</translation>
    </message>
    <message>
        <source>MQTT-Broker ungültig: &quot;%1&quot; (erwartet HOST oder HOST:PORT, IPv6-Adressen in eckigen Klammern)</source>
        <translation>MQTT broker invalid: &quot;%1&quot; (expected HOST or HOST:PORT, IPv6 addresses in square brackets)</translation>
    </message>
    <message>
        <source>MQTT-Port ist keine Zahl: &quot;%1&quot;</source>
        <translation>MQTT port is not a number: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>MQTT-Port außerhalb des Bereichs 1 bis 65535: %1</source>
        <translation>MQTT port outside the range 1 to 65535: %1</translation>
    </message>
    <message>
        <source>MQTT-Thema ungültig: &quot;%1&quot; (nicht leer, ohne + und #)</source>
        <translation>MQTT topic invalid: &quot;%1&quot; (not empty, without + and #)</translation>
    </message>
    <message>
        <source>Eine MQTT-Passwortdatei braucht einen Benutzer (--mqtt-user)</source>
        <translation>An MQTT password file needs a user (--mqtt-user)</translation>
    </message>
    <message>
        <source>MQTT-Passwortdatei nicht lesbar: %1 (%2)</source>
        <translation>MQTT password file not readable: %1 (%2)</translation>
    </message>
    <message>
        <source>MQTT-Passwortdatei ist leer: %1</source>
        <translation>MQTT password file is empty: %1</translation>
    </message>
    <message>
        <source>MQTT-Zertifikatsdatei nicht lesbar: %1 (%2)</source>
        <translation>MQTT certificate file not readable: %1 (%2)</translation>
    </message>
    <message>
        <source>MQTT-Broker nicht gefunden: %1</source>
        <translation>MQTT broker not found: %1</translation>
    </message>
</context>
<context>
    <name>ParameterText</name>
    <message>
        <source>Die Messung wurde gestartet nach dem Unterschreiten der Triggerschwelle</source>
        <translation>The measurement started after falling below the trigger threshold</translation>
    </message>
    <message>
        <source>Die Messung wurde gestartet nach dem Überschreiten der Triggerschwelle</source>
        <translation>The measurement started after rising above the trigger threshold</translation>
    </message>
    <message>
        <source>Die Messung wurde gestartet ohne Triggerschwelle</source>
        <translation>The measurement started without a trigger threshold</translation>
    </message>
    <message>
        <source>Die Messung wurde gestartet  Triggerschwelle</source>
        <translation>The measurement started, trigger threshold unknown</translation>
    </message>
    <message>
        <source>Dateiname:  </source>
        <translation>File name:  </translation>
    </message>
    <message>
        <source>obere Temperaturgrenze  = </source>
        <translation>upper temperature limit  = </translation>
    </message>
    <message>
        <source>untere Temperaturgrenze  = </source>
        <translation>lower temperature limit  = </translation>
    </message>
    <message>
        <source>Intervallzeit  = </source>
        <translation>Interval  = </translation>
    </message>
    <message>
        <source> sek</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Anzahl Messwerte = </source>
        <translation>Number of values = </translation>
    </message>
    <message>
        <source>Start-Datum = </source>
        <translation>Start date = </translation>
    </message>
    <message>
        <source>Start-Zeit = </source>
        <translation>Start time = </translation>
    </message>
    <message>
        <source>Kanal 1</source>
        <translation>Channel 1</translation>
    </message>
    <message>
        <source>Kanal 2</source>
        <translation>Channel 2</translation>
    </message>
    <message>
        <source>Triggerschwelle  = </source>
        <translation>Trigger threshold  = </translation>
    </message>
    <message>
        <source>kleinste Temperatur  = </source>
        <translation>lowest temperature  = </translation>
    </message>
    <message>
        <source>größte Temperatur  = </source>
        <translation>highest temperature  = </translation>
    </message>
    <message>
        <source>Durchschnitts-Temperatur  = </source>
        <translation>average temperature  = </translation>
    </message>
</context>
<context>
    <name>PortSettings</name>
    <message>
        <source>Fehler bei Lesen Der RegDaten / </source>
        <translation>Error reading the stored settings / </translation>
    </message>
    <message>
        <source>
Der Benutzer muss zur Gruppe &apos;dialout&apos; gehören.</source>
        <translation>
The user must belong to the group &apos;dialout&apos;.</translation>
    </message>
    <message>
        <source>Die Schnittstellen-Einstellungen konnten nicht gespeichert werden.
</source>
        <translation>The port settings could not be saved.
</translation>
    </message>
    <message>
        <source>Der Messgerätetyp konnte nicht gespeichert werden.
</source>
        <translation>The instrument type could not be saved.
</translation>
    </message>
</context>
<context>
    <name>ProgramOptions</name>
    <message>
        <source>Nur eine Messreihe angeben</source>
        <translation>Give only one series</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QtSerialPort</name>
    <message>
        <source>Die Schnittstelle ist geöffnet; die Nummer kann nicht geändert werden.</source>
        <translation>The port is open; its number cannot be changed.</translation>
    </message>
    <message>
        <source>Ungültige Schnittstellennummer %1.</source>
        <translation>Invalid port number %1.</translation>
    </message>
    <message>
        <source>Ungültige Schnittstellen-Einstellungen &quot;%1&quot;: erwartet Baudrate,Parität,Datenbits,Stoppbits.</source>
        <translation>Invalid port settings &quot;%1&quot;: expected baud rate,parity,data bits,stop bits.</translation>
    </message>
    <message>
        <source>Ungültige Baudrate &quot;%1&quot;.</source>
        <translation>Invalid baud rate &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Ungültige Parität &quot;%1&quot; (N, E, O, M oder S).</source>
        <translation>Invalid parity &quot;%1&quot; (N, E, O, M or S).</translation>
    </message>
    <message>
        <source>Ungültige Anzahl Datenbits &quot;%1&quot; (5 bis 8).</source>
        <translation>Invalid number of data bits &quot;%1&quot; (5 to 8).</translation>
    </message>
    <message>
        <source>Ungültige Anzahl Stoppbits &quot;%1&quot; (1 oder 2).</source>
        <translation>Invalid number of stop bits &quot;%1&quot; (1 or 2).</translation>
    </message>
    <message>
        <source>Ungültiges Protokoll %1 (0 bis 3).</source>
        <translation>Invalid flow control %1 (0 to 3).</translation>
    </message>
    <message>
        <source>Keine Schnittstelle gewählt.</source>
        <translation>No port chosen.</translation>
    </message>
    <message>
        <source>Für Com %1 ist kein Gerät eingetragen (Schnittstellen/Com%1).</source>
        <translation>No device is set for Com %1 (Schnittstellen/Com%1).</translation>
    </message>
    <message>
        <source>%1 kann nicht geöffnet werden.</source>
        <translation>%1 cannot be opened.</translation>
    </message>
    <message>
        <source>Messgerät wird von einem anderen TKV-Fenster benutzt</source>
        <translation>The instrument is in use by another TKV window</translation>
    </message>
</context>
<context>
    <name>QtSettingsStore</name>
    <message>
        <source>Die Einstellungsdatei %1 kann nicht gelesen werden.</source>
        <translation>The settings file %1 cannot be read.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei %1 ist fehlerhaft.</source>
        <translation>The settings file %1 is damaged.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei %1 kann nicht geschrieben werden.</source>
        <translation>The settings file %1 cannot be written.</translation>
    </message>
</context>
<context>
    <name>ReceiveController</name>
    <message>
        <source>(kein)</source>
        <translation>(none)</translation>
    </message>
</context>
<context>
    <name>RunEngine</name>
    <message>
        <source> Programm konnte nicht gestartet werden: keine Befehlszeile angegeben</source>
        <translation> The program could not be started: no command line given</translation>
    </message>
    <message>
        <source> Programm konnte nicht gestartet werden: </source>
        <translation> The program could not be started: </translation>
    </message>
    <message>
        <source> Messung läuft</source>
        <translation> Measurement running</translation>
    </message>
    <message>
        <source> Messung starten mit Zeit/Trigger-Option</source>
        <translation> Start measurement with time/trigger option</translation>
    </message>
    <message>
        <source> Warte auf Start-Zeit</source>
        <translation> Waiting for the start time</translation>
    </message>
    <message>
        <source> Messung stoppen</source>
        <translation> Stopping the measurement</translation>
    </message>
    <message>
        <source> Warte auf Triggerbedingung</source>
        <translation> Waiting for the trigger condition</translation>
    </message>
    <message>
        <source>Messung : </source>
        <translation>Measurement : </translation>
    </message>
    <message>
        <source>Messreihe wurde abgeschlossen</source>
        <translation>The series has been completed</translation>
    </message>
    <message>
        <source>Keine Messwerte vom Messgerät seit </source>
        <translation>No values from the instrument since </translation>
    </message>
</context>
<context>
    <name>SecretFile</name>
    <message>
        <source>die Datei gibt es nicht</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>das Leserecht fehlt</source>
        <translation>no permission to read it</translation>
    </message>
    <message>
        <source>zu viele symbolische Verweise</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>der Name ist zu lang</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>Systemfehler %1</source>
        <translation>system error %1</translation>
    </message>
</context>
<context>
    <name>SigrokController</name>
    <message>
        <source>Der sigrok-Treiber &quot;%1&quot; ist nicht installiert</source>
        <translation>The sigrok driver &quot;%1&quot; is not installed</translation>
    </message>
    <message>
        <source>Die Schnittstelle %1 gibt es nicht</source>
        <translation>There is no port %1</translation>
    </message>
    <message>
        <source>Kein Messgerät (Treiber %1) antwortet an %2</source>
        <translation>No instrument (driver %1) answers on %2</translation>
    </message>
    <message>
        <source>Den Speicher auslesen können nur die Messgeräte QX 9100 / QX 9200 und QX 8100 / QX 8200, nicht ein sigrok-Messgerät</source>
        <translation>Only the QX 9100 / QX 9200 and QX 8100 / QX 8200 instruments can have their memory read, not a sigrok instrument</translation>
    </message>
    <message>
        <source>Kein sigrok-Messgerät eingestellt (Messgerät / Auswählen...)</source>
        <translation>No sigrok instrument set (Instrument / Select...)</translation>
    </message>
    <message>
        <source>Das Messgerät hat keinen Kanal %1 (es hat %2)</source>
        <translation>The instrument has no channel %1 (it has %2)</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Schnittstelle %1 nicht mehr verfügbar, sie wird neu geöffnet</source>
        <translation>Port %1 no longer available, it will be opened again</translation>
    </message>
    <message>
        <source>Schnittstelle %1 wieder verbunden</source>
        <translation>Port %1 connected again</translation>
    </message>
    <message>
        <source>Schnittstelle %1 geöffnet</source>
        <translation>Port %1 opened</translation>
    </message>
    <message>
        <source>Suche das Messgerät (Treiber %1) an %2 …</source>
        <translation>Looking for the instrument (driver %1) on %2 …</translation>
    </message>
</context>
<context>
    <name>SigrokModuleLoader</name>
    <message>
        <source>Das sigrok-Modul für andere Messgeräte fehlt: %1 (es gehört zur Installation von TKV)</source>
        <translation>The sigrok module for other instruments is missing: %1 (it is part of the TKV installation)</translation>
    </message>
    <message>
        <source>Das sigrok-Modul kann nicht geladen werden: %1 (Meldung des Laders: %2)</source>
        <translation>The sigrok module cannot be loaded: %1 (the loader says: %2)</translation>
    </message>
    <message>
        <source>Das sigrok-Modul %1 passt nicht zu diesem Programm (andere Version)</source>
        <translation>The sigrok module %1 does not fit this program (another version)</translation>
    </message>
</context>
<context>
    <name>SigrokType</name>
    <message>
        <source>--sigrok braucht einen Treiber: TREIBER:conn=SCHNITTSTELLE[:serialcomm=…]</source>
        <translation>--sigrok needs a driver: DRIVER:conn=PORT[:serialcomm=…]</translation>
    </message>
    <message>
        <source>--sigrok: &quot;%1&quot; verstehe ich nicht (erlaubt: conn=…, serialcomm=…)</source>
        <translation>--sigrok: &quot;%1&quot; is not understood (allowed: conn=…, serialcomm=…)</translation>
    </message>
    <message>
        <source>--channels: ein Kanalname fehlt (KANAL1[,KANAL2], zum Beispiel T1,T3)</source>
        <translation>--channels: a channel name is missing (CHANNEL1[,CHANNEL2], for example T1,T3)</translation>
    </message>
    <message>
        <source>--channels: höchstens zwei Kanäle (Kanal 1 und Kanal 2)</source>
        <translation>--channels: two channels at most (channel 1 and channel 2)</translation>
    </message>
    <message>
        <source>--channels: Kanal 1 und Kanal 2 sind derselbe Kanal %1</source>
        <translation>--channels: channel 1 and channel 2 are the same channel %1</translation>
    </message>
    <message>
        <source>Das Messgerät hat keinen Kanal %1 (es hat %2; --channels)</source>
        <translation>The instrument has no channel %1 (it has %2; --channels)</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Spannung</source>
        <translation>voltage</translation>
    </message>
    <message>
        <source>Strom</source>
        <translation>current</translation>
    </message>
    <message>
        <source>Widerstand</source>
        <translation>resistance</translation>
    </message>
    <message>
        <source>Kapazität</source>
        <translation>capacitance</translation>
    </message>
    <message>
        <source>Frequenz</source>
        <translation>frequency</translation>
    </message>
    <message>
        <source>Tastverhältnis</source>
        <translation>duty cycle</translation>
    </message>
    <message>
        <source>Durchgang</source>
        <translation>continuity</translation>
    </message>
    <message>
        <source>Luftfeuchte</source>
        <translation>humidity</translation>
    </message>
    <message>
        <source>Schallpegel</source>
        <translation>sound level</translation>
    </message>
    <message>
        <source>Leistung</source>
        <translation>power</translation>
    </message>
    <message>
        <source>Druck</source>
        <translation>pressure</translation>
    </message>
    <message>
        <source>eine andere Größe</source>
        <translation>another quantity</translation>
    </message>
    <message>
        <source>Das Messgerät misst %1, keine Temperatur: kein Messwert</source>
        <translation>The instrument measures %1, not a temperature: no value</translation>
    </message>
</context>
<context>
    <name>TablePrint</name>
    <message>
        <source>Aufnahmedatum:   </source>
        <translation>Recorded on:   </translation>
    </message>
    <message>
        <source>Messung   Zeit          Kanal 1     Kanal 2</source>
        <translation>No.       Time          Channel 1   Channel 2</translation>
    </message>
</context>
<context>
    <name>TimeStamps</name>
    <message>
        <source>Zeile %1 ist keine gültige Zeitangabe</source>
        <translation>Line %1 is not a valid time</translation>
    </message>
    <message>
        <source>Zeile %1 liegt zeitlich vor der Zeile davor</source>
        <translation>Line %1 lies before the line above it</translation>
    </message>
    <message>
        <source>die Datei ist nicht lesbar</source>
        <translation>the file cannot be read</translation>
    </message>
</context>
<context>
    <name>TkvConvert</name>
    <message>
        <source>%1: eine andere Messreihe dieses Aufrufs hat denselben Namen</source>
        <translation>%1: another series of this call has the same name</translation>
    </message>
    <message>
        <source>%1 -&gt; %2: %3 Messungen, Zeiten aus der TIM-Datei</source>
        <translation>%1 -&gt; %2: %3 values, times from the TIM file</translation>
    </message>
    <message>
        <source>%1 -&gt; %2: %3 Messungen, Zeiten berechnet</source>
        <translation>%1 -&gt; %2: %3 values, times calculated</translation>
    </message>
    <message>
        <source>(überschreiben mit --force)</source>
        <translation>(overwrite with --force)</translation>
    </message>
</context>
<context>
    <name>TkvProgram</name>
    <message>
        <source>Aufruf: tkv [Optionen] [MESSREIHE] (tkv --help)</source>
        <translation>Usage: tkv [options] [SERIES] (tkv --help)</translation>
    </message>
</context>
<context>
    <name>TkvRecord</name>
    <message>
        <source>Aufruf: tkv-record [Optionen] MESSREIHE (tkv-record --help)</source>
        <translation>Usage: tkv-record [options] SERIES (tkv-record --help)</translation>
    </message>
    <message>
        <source>Fernanzeige auf http://%1/</source>
        <translation>Live view on http://%1/</translation>
    </message>
    <message>
        <source>Fernanzeige zeigt das Ende noch %1 s</source>
        <translation>Live view shows the end for %1 s more</translation>
    </message>
    <message>
        <source>Der Ordner %1 existiert nicht</source>
        <translation>The folder %1 does not exist</translation>
    </message>
    <message>
        <source>In den Ordner %1 kann nicht geschrieben werden</source>
        <translation>The folder %1 cannot be written to</translation>
    </message>
    <message>
        <source>Die Messreihe %1 enthält Messwerte; --overwrite löscht sie</source>
        <translation>The series %1 holds values; --overwrite deletes them</translation>
    </message>
    <message>
        <source>Die Anzahl der Messwerte darf zw. 1 und 10000 liegen</source>
        <translation>The number of values must lie between 1 and 10000</translation>
    </message>
    <message>
        <source>Der TimeOut darf zw. 0 und 65000 ms liegen</source>
        <translation>The time-out must lie between 0 and 65000 ms</translation>
    </message>
    <message>
        <source>Der sigrok-Treiber &quot;%1&quot; ist nicht installiert (sigrok-cli -L nennt die installierten)</source>
        <translation>The sigrok driver &quot;%1&quot; is not installed (sigrok-cli -L names the installed ones)</translation>
    </message>
    <message>
        <source>Unbekannter Messgerätetyp &quot;%1&quot; (%2, %3, %4; --type)</source>
        <translation>Unknown instrument type &quot;%1&quot; (%2, %3, %4; --type)</translation>
    </message>
    <message>
        <source>%1 ist keine serielle Schnittstelle</source>
        <translation>%1 is not a serial port</translation>
    </message>
    <message>
        <source>Warte auf die Schnittstelle %1: %2</source>
        <translation>Waiting for the port %1: %2</translation>
    </message>
    <message>
        <source>Schnittstelle geöffnet</source>
        <translation>Port opened</translation>
    </message>
    <message>
        <source>Die Intervallzeit darf zw. 0.1 und 32000 sek liegen</source>
        <translation>The interval must lie between 0.1 and 32000 s</translation>
    </message>
    <message>
        <source>Keine Schnittstelle angegeben</source>
        <translation>No port given</translation>
    </message>
    <message>
        <source>Com-Nummer nicht korrekt: %1</source>
        <translation>Com number not correct: %1</translation>
    </message>
    <message>
        <source>Wartezeit nicht korrekt: %1</source>
        <translation>Waiting time not correct: %1</translation>
    </message>
    <message>
        <source>Nachlaufzeit der Fernanzeige nicht korrekt (0 bis 86400 s): %1</source>
        <translation>Linger time of the live view not correct (0 to 86400 s): %1</translation>
    </message>
    <message>
        <source>--sigrok nennt Messgerät und Schnittstelle selbst (ohne --type, --port, --com)</source>
        <translation>--sigrok names instrument and port itself (without --type, --port, --com)</translation>
    </message>
    <message>
        <source>Den Messwertspeicher übertragen nur die Messgeräte QX9100/9200 und QX8100/8200, nicht die über sigrok (--download)</source>
        <translation>Only the instruments QX9100/9200 and QX8100/8200 transfer their memory, not those through sigrok (--download)</translation>
    </message>
    <message>
        <source>--channels gilt nur mit --sigrok</source>
        <translation>--channels applies only with --sigrok</translation>
    </message>
    <message>
        <source>--port und --com schließen sich aus</source>
        <translation>--port and --com exclude each other</translation>
    </message>
    <message>
        <source>Keine Messreihe angegeben</source>
        <translation>No series given</translation>
    </message>
    <message>
        <source>Nur eine Messreihe angeben</source>
        <translation>Give one series only</translation>
    </message>
    <message>
        <source>Schnittstelle wieder verbunden</source>
        <translation>Port connected again</translation>
    </message>
    <message>
        <source>Messgerät sendet nicht seit %1</source>
        <translation>Instrument not sending since %1</translation>
    </message>
    <message>
        <source>dem Start</source>
        <translation>the start</translation>
    </message>
    <message>
        <source>Messgerät sendet wieder</source>
        <translation>Instrument sending again</translation>
    </message>
    <message>
        <source>Schnittstelle %1 nicht mehr verfügbar, sie wird neu geöffnet</source>
        <translation>Port %1 no longer available, it is opened again</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TkvSim</name>
    <message>
        <source>(siehe --help)</source>
        <translation>(see --help)</translation>
    </message>
    <message>
        <source>Keine Zahl für %1: %2</source>
        <translation>bad number for %1: %2</translation>
    </message>
    <message>
        <source>Keine Anzahl für %1: %2</source>
        <translation>bad count for %1: %2</translation>
    </message>
    <message>
        <source>Zu %1 fehlt der Wert</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>Zu %1 gehört kein Wert</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>Unbekannte Option %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>Unbekannte Art %1</source>
        <translation>unknown kind %1</translation>
    </message>
    <message>
        <source>Die Einheit ist C oder F</source>
        <translation>unit must be C or F</translation>
    </message>
    <message>
        <source>Das Intervall muss über 0 liegen</source>
        <translation>interval must be above 0</translation>
    </message>
    <message>
        <source>Unbekannte Kurvenform %1</source>
        <translation>unknown wave %1</translation>
    </message>
    <message>
        <source>--wave file braucht --file</source>
        <translation>--wave file needs --file</translation>
    </message>
    <message>
        <source>kein Pseudoterminal zu öffnen: %1</source>
        <translation>cannot open a pseudo terminal: %1</translation>
    </message>
    <message>
        <source>%1 lässt sich nicht öffnen: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>Schreiben fehlgeschlagen: %1</source>
        <translation>writing failed: %1</translation>
    </message>
    <message>
        <source>%1 lässt sich nicht öffnen</source>
        <translation>cannot open %1</translation>
    </message>
    <message>
        <source>%1:%2: keine Zahl</source>
        <translation>%1:%2: not a number</translation>
    </message>
    <message>
        <source>%1: keine Werte</source>
        <translation>%1: no values</translation>
    </message>
</context>
<context>
    <name>TkvThumbnail</name>
    <message>
        <source>GRÖSSE muss zwischen %1 und %2 liegen</source>
        <translation>SIZE must lie between %1 and %2</translation>
    </message>
    <message>
        <source>Größe %1 außerhalb von %2 bis %3</source>
        <translation>Size %1 outside %2 to %3</translation>
    </message>
    <message>
        <source>%1: ein Ordner, keine Messreihe</source>
        <translation>%1: a folder, not a series</translation>
    </message>
    <message>
        <source>%1: keine Messreihe</source>
        <translation>%1: not a series</translation>
    </message>
    <message>
        <source>%1: keine Messwerte</source>
        <translation>%1: no values</translation>
    </message>
    <message>
        <source>%1: PNG nicht geschrieben</source>
        <translation>%1: PNG not written</translation>
    </message>
</context>
</TS>
