#pragma once
// The device type and its port: reading and applying the port settings of the active
// type, and the device-type dialog ("Messgerät" menu and the very first start).

#include "base/core/DeviceLink.h"

#include <QObject>
#include <QStringList>
#include <functional>

struct Context;
class FrmMain;
class Hauptfenster;

class DeviceController : public QObject, public PortSetup {
    Q_OBJECT
public:
    DeviceController(Context& ctx, FrmMain& w, Hauptfenster& window, Receiver& receive);

    void ReadPortSettings() override;
    bool ApplyPortSettings() override;
    void ShowGerTyp() override;

    // Another TKV window holds the port: the status line says so, and the commands that
    // need the instrument (device type, download, starting a run) stay disabled for good.
    void ViewOnly();
    bool viewOnly() const { return viewOnly_; }
    // Called after the device-type dialog closed (OK or Abbrechen): the type in force may
    // be another.
    std::function<void()> typeChosen;
    // Handed to the dialog: the channels of the sigrok instrument measuring now (FrmGerTyp).
    std::function<bool(const QString& driver, const QString& conn, QStringList& channels)> measuringChannels;

private:
    Context& ctx_;
    FrmMain& w_;
    Hauptfenster& window_;
    Receiver& receive_;
    // One device-type dialog at a time: a settings store that cannot be read while the
    // dialog loads asks for the dialog again, which is already there.
    bool showing_ = false;
    bool viewOnly_ = false;
};
