#include "files/forms/FilesInstall.h"

#include "app/core/Context.h"
#include "app/forms/FrmMain.h"
#include "files/core/ValuesFile.h"
#include "files/forms/HedForm.h"
#include "measurement/core/Statistik.h"
#include "measurement/forms/StatistikView.h"

#include <array>
#include <memory>

void installFiles(Context& ctx, FrmMain& w) {
    Context* c = &ctx;
    FrmMain* win = &w;
    // The one handle of the values file; it lives as long as the installed operations.
    auto dat = std::make_shared<DatDatei>();

    ctx.ops.WriteHedFile = [c, win] { return HedForm::WriteHedFile(*c, *win); };
    ctx.ops.ReadHedFile = [c, win] { return HedForm::ReadHedFile(*c, *win); };

    ctx.ops.OpenDatFile = [c, dat](int mode) {
        // AskOkCancel is false only when OK was chosen.
        return dat->open(c->v, mode, [c](const QString& frage) { return !c->msg.AskOkCancel(frage); });
    };
    ctx.ops.WriteValue = [c, dat](int slot) { return dat->writeValue(c->v, slot); };
    ctx.ops.CloseDatFile = [c, dat] { dat->close(c->v); };
    ctx.ops.LoadValues = [c, dat] {
        // The labels show the statistics after every sample; nothing can look at them while
        // the load runs, so they are set once per channel at its end (a tenth of the time
        // for 10001 samples).
        std::array<bool, 3> zuZeigen{};
        const ValuesFile::StatistikHooks hooks{c->ops.ResetStatistik, c->ops.UpdateStatistik, [&zuZeigen](int ch) {
                                                   if (ch >= 0 && ch < 3) zuZeigen[size_t(ch)] = true;
                                               }};
        ValuesFile::LoadValues(c->v, *dat, hooks);
        for (int ch = 0; ch < 3; ++ch)
            if (zuZeigen[size_t(ch)]) callOp(c->ops.ShowStatistik, ch);
    };

    ctx.ops.ResetStatistik = [c, win] {
        Statistik::ResetStatistik(c->v);
        StatistikView::leeren(*win);
    };
    ctx.ops.UpdateStatistik = [c](int ch) { Statistik::UpdateStatistik(c->v, ch); };
    ctx.ops.ShowStatistik = [c, win](int ch) { StatistikView::zeigen(*win, c->v, ch); };
    ctx.ops.FormatZeit = [c](int32_t t) { return Statistik::FormatZeit(t, c->v.ZeitSchritt); };
}
