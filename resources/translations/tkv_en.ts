<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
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
</context>
</TS>
