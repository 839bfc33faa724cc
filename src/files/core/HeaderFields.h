#pragma once
// The header of a series and the parameter fields: which item of a read header goes into
// which shared variable, field and control, and what a new series starts with. The window
// (HedForm, over its controls) and tkv-record (RecordSeries, over the option texts) both
// go through here, so a header shows the same in both.

#include "files/core/HedFile.h"
#include "measurement/core/ParameterTexts.h"

struct V;

// Where the mode of a condition entry and the link of a condition are shown: the window's
// combos. The shared variables hold the value already when they are called; a combo
// handler that runs may change them, the callers put the value back afterwards.
class HeaderConditions {
public:
    virtual ~HeaderConditions() = default;
    virtual void showTriggerModus(int entry, int mode) = 0;
    virtual void showLink(int k, int link) = 0;
};

// What a header holds beside the shared variables and the parameter fields: the alarm
// actions of condition k (0 start, 1 stop, 2 watch) and the unit's display.
class HeaderControls : public HeaderConditions {
public:
    virtual void setBeep(int k, bool on) = 0;
    virtual void setLaunchPrg(int k, bool on) = 0;
    virtual void setPrgLine(int k, const QString& line) = 0;
    // The unit read is in v.Celsius.
    virtual void showUnit() = 0;
};

// How a number read from a header is written into its field.
enum class NumberStyle {
    Regional,   // with the regional decimal separator, as the window's fields show numbers
    Point,      // with "." whatever the region, so the text reads back exactly
};

namespace HeaderFields {

// Stores every item the read delivered in its shared variable and shows it in its field or
// control, in file order. A threshold field shows the threshold read; once the entry's mode
// is read (and its control set), it shows "-" for mode 0 and its threshold for modes 1 and
// 2. Items the read did not deliver are left as they are. The description and the check of
// the start date are the caller's.
void apply(const HedReading& reading, V& v, ParameterTexts& fields, HeaderControls& controls, NumberStyle style);

// The limits, interval and number of values as the window starts.
void startFields(ParameterTexts& fields);

// The conditions of a new series: each entry's mode and each link into the shared variables
// and their controls, and for an entry with a mode its threshold into its variable and field.
void newConditions(V& v, ParameterTexts& fields, HeaderConditions& conditions);

}  // namespace HeaderFields
