#include "app/core/Shutdown.h"

#include "base/core/Context.h"
#include "base/core/NumText.h"
#include "platform/SerialPort.h"
#include "platform/SettingsStore.h"

void SaveAndEnd(Context& ctx, const std::function<void()>& endProgram) {
    // A failure while saving or closing never keeps the program from ending.
    ctx.settings.write(Settings::General, Settings::TimeOut, NumText::Str(ctx.v.TimeOut));
    ctx.port.close();
    if (ctx.port.isOpen()) ctx.port.close();
    if (endProgram) endProgram();
}
