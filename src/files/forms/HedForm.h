#pragma once
// The header file and the main window: gathers the header record from the shared variables
// and the controls, and shows a read header in the controls. The file is opened, written
// or read, and closed within each operation.

#include "files/core/HedFile.h"

struct Context;
class FrmMain;
class Parameter;
class Receiver;

namespace HedForm {

// Parameters from the shared variables; alarm actions, program lines and the description
// (its line breaks become CR LF in the file) from the controls.
HedDaten sammeln(const Context& ctx, const FrmMain& w);

// Stores every item the read delivered in its shared variable and shows it in its control,
// in file order. Combos are set through their index so their handlers run; each threshold
// field is then set to "-" (mode 0) or to its stored threshold (modes 1 and 2). Neither the
// date check nor the description are done here.
void anwenden(Context& ctx, FrmMain& w, Receiver& empfang, const HedLesung& lesung);

// After the five start fields are set: a start date the date check rejects, or that is no
// calendar day, is replaced by today's; a rejected time by the current hour and minute.
void startPruefen(Context& ctx, FrmMain& w, Parameter& parameter, const HedDaten& d);

// WriteHedFile: 0 = written, -1 = failed (the old header stays as it was).
int WriteHedFile(Context& ctx, FrmMain& w);

// ReadHedFile: 0 = read; -1 = no such file or a damaged header. On failure the items read
// before it keep their new values and the start fields get the current date and time.
int ReadHedFile(Context& ctx, FrmMain& w, Parameter& parameter, Receiver& empfang);

}  // namespace HedForm
