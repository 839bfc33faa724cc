#pragma once
// Wires "Daten vom Messgerät holen" to the download dialog frmRcvData and Timer1 to the
// end of the transfer.

struct Context;
class FrmMain;
class DownloadEngine;
class FrmRcvData;

void installDownload(Context& ctx, FrmMain& w);

// The download installed on a main window and its dialog while it is open (else nullptr).
DownloadEngine* downloadEngineOf(FrmMain& w);
FrmRcvData* rcvDataDialogOf(FrmMain& w);
