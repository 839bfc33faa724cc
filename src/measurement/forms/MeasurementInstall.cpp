#include "measurement/forms/MeasurementInstall.h"

#include "measurement/forms/ConditionControls.h"
#include "measurement/forms/ParameterFields.h"

void installMeasurement(Context& ctx, FrmMain& w) {
    installParameterFields(ctx, w);
    installConditionControls(ctx, w);
}
