#pragma once

struct Context;
class FrmMain;

// Installs the receive path: ShowUnit, ClearReceive and ReceiveChars, the port's receive
// event (readings into txtMessWert, unit into lblTemp, Timer2 restarted on every receive)
// and the reconnect after the port's device went away.
void installReceive(Context& ctx, FrmMain& w);
