#include "measurement/forms/MeasurementInstall.h"

#include "measurement/forms/ConditionControls.h"
#include "measurement/forms/ParameterFields.h"

#include "app/core/Context.h"

void installMeasurement(Context& ctx, FrmMain& w) {
    ParameterFields* fields = installParameterFields(ctx, w);
    // The header reader re-checks a stored start date and time with the fields' own checks.
    ctx.ops.CheckStartDatum = [fields] { return fields->checks().CheckStartDatum(); };
    ctx.ops.CheckStartZeit = [fields] { return fields->checks().CheckStartZeit(); };
    installConditionControls(ctx, w);
}
