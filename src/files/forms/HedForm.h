#pragma once
// The header file and the main window: gathers the header record from the shared variables
// and the controls, and shows a read header in the controls. The file is opened, written
// or read, and closed within each operation.

#include "files/core/HeaderFields.h"
#include "files/core/HedFile.h"

struct Context;
class FrmMain;
class Parameter;
class Receiver;

// The combos of the conditions pages: where the window shows a mode and a link. Setting
// one runs its handler as a user's choice would.
class WindowConditions : public HeaderConditions {
public:
    explicit WindowConditions(FrmMain& w) : w_(w) {}
    void showTriggerModus(int entry, int mode) override;
    void showLink(int k, int link) override;

private:
    FrmMain& w_;
};

// The window's controls of a header beside the parameter fields: the condition combos, the
// alarm actions' check boxes and program lines, the unit labels.
class WindowHeaderControls : public HeaderControls {
public:
    WindowHeaderControls(FrmMain& w, Receiver& receive) : w_(w), receive_(receive), conditions_(w) {}
    void showTriggerModus(int entry, int mode) override { conditions_.showTriggerModus(entry, mode); }
    void showLink(int k, int link) override { conditions_.showLink(k, link); }
    void setBeep(int k, bool on) override;
    void setLaunchPrg(int k, bool on) override;
    // The program line; it can be edited when its check box is ticked.
    void setPrgLine(int k, const QString& line) override;
    void showUnit() override;

private:
    FrmMain& w_;
    Receiver& receive_;
    WindowConditions conditions_;
};

namespace HedForm {

// Parameters from the shared variables; alarm actions, program lines and the description
// (its line breaks become CR LF in the file) from the controls.
HedData collect(const Context& ctx, const FrmMain& w);

// HeaderFields::apply over the window's fields (numbers in the regional format) and
// controls. Neither the date check nor the description are done here.
void apply(Context& ctx, FrmMain& w, Receiver& receive, const HedReading& read);

// After the five start fields are set: a start date the date check rejects, or that is no
// calendar day, is replaced by today's; a rejected time by the current hour and minute.
void checkStart(Context& ctx, FrmMain& w, Parameter& parameter, const HedData& d);

// WriteHedFile: 0 = written, -1 = failed (the old header stays as it was).
int WriteHedFile(Context& ctx, FrmMain& w);

// ReadHedFile: 0 = read; -1 = no such file or a damaged header. On failure the items read
// before it keep their new values and the start fields get the current date and time.
int ReadHedFile(Context& ctx, FrmMain& w, Parameter& parameter, Receiver& receive);

}  // namespace HedForm
