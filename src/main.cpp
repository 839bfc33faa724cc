// The program: the Qt platform objects, the shared state, the named operations and the
// main window are created here and put together; then the main window loads.
#include "app/core/Context.h"
#include "app/forms/FrmMain.h"
#include "app/forms/Install.h"
#include "app/forms/Startup.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/SerialPort.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <QWindow>
#include <memory>

#if __has_include("platform/qt/QtSettingsStore.h")
#include "platform/qt/QtSettingsStore.h"
#define TKV_HAVE_QT_SETTINGS 1
#endif
#if __has_include("platform/qt/QtSerialPort.h")
#include "platform/qt/QtSerialPort.h"
#define TKV_HAVE_QT_SERIAL 1
#endif

namespace {
class ExitWhenExposed : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed())
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return false;
    }
};

#ifndef TKV_HAVE_QT_SETTINGS
// The per-user store: $XDG_CONFIG_HOME/TKV32/TKV32.ini. Every write reaches the disk.
class IniSettingsStore : public SettingsStore {
public:
    IniSettingsStore() : s_(QSettings::IniFormat, QSettings::UserScope, Settings::Application, Settings::Application) {}
    QString read(const QString& section, const QString& key, const QString& def) override {
        return s_.value(section + QLatin1Char('/') + key, def).toString();
    }
    bool write(const QString& section, const QString& key, const QString& value) override {
        s_.setValue(section + QLatin1Char('/') + key, value);
        s_.sync();
        error_ = s_.status() == QSettings::NoError ? QString() : QStringLiteral("Die Einstellungen konnten nicht gespeichert werden");
        return error_.isEmpty();
    }
    QString errorText() const override { return error_; }

private:
    QSettings s_;
    QString error_;
};
#endif

#ifndef TKV_HAVE_QT_SERIAL
// Stand-in while the program is built without its serial line: no port can be opened.
class NoSerialPort : public SerialPort {
public:
    bool setPortNumber(int n) override { number_ = n; return true; }
    int portNumber() const override { return number_; }
    QString deviceName(int) const override { return QString(); }
    bool setSettings(const QString& s) override { settings_ = s; return true; }
    QString settings() const override { return settings_; }
    bool setHandshake(int) override { return true; }
    bool setRts(bool) override { return true; }
    void setInputLength(int) override {}
    bool open() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    int inBufferCount() override { return 0; }
    int readChar() override { return -1; }
    void clearInput() override {}
    void setReceiveThreshold(int t) override { threshold_ = t; }
    int receiveThreshold() const override { return threshold_; }
    QString errorText() const override { return QStringLiteral("Keine serielle Schnittstelle"); }
    bool errorIsPermission() const override { return false; }

private:
    int number_ = 0, threshold_ = 1;
    QString settings_;
};
#endif
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(Settings::Application);
    QApplication::setOrganizationName(Settings::Application);
    // The program's own folder is the current folder.
    QDir::setCurrent(ProgramFolder());

#ifdef TKV_HAVE_QT_SETTINGS
    QtSettingsStore settings;
#else
    IniSettingsStore settings;
#endif
#ifdef TKV_HAVE_QT_SERIAL
    QtSerialPort port(settings);
#else
    NoSerialPort port;
#endif
    auto v = std::make_unique<V>();   // the series in memory is large: not on the stack
    Ops ops;
    FrmMain* mainWindow = nullptr;
    QtDialogs dialogs([&mainWindow]() -> QWidget* {
        if (QWidget* active = QApplication::activeModalWidget()) return active;
        return mainWindow;
    });
    QtShell shell;
    QtClipboard clipboard;
    Messages msg(dialogs, *v);
    Context ctx{*v, ops, msg, port, settings, dialogs, shell, clipboard};

    FrmMain w;
    mainWindow = &w;
    installAll(ctx, w);
    Launch(ctx, w);

    // For start-up measurements: end as soon as the window is on the screen.
    ExitWhenExposed exitWhenExposed;
    if (qEnvironmentVariableIsSet("TKV_EXIT_AFTER_SHOW") && w.windowHandle()) {
        w.windowHandle()->installEventFilter(&exitWhenExposed);
        if (w.windowHandle()->isExposed()) QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    }
    return app.exec();
}
