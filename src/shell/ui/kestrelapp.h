#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
class MainFrm;
class QWidget;

// The whole start-up of the program and its run; returns the exit code. The screens and the
// start-up jobs are those registered before (the program's wiring, src/app).
int RunKestrel(const QStringList& arguments);
// The start-up after the main window has loaded, up to the sign-in screen: the shipped report
// templates and document lists, the installation profile, the date-order check, the registered
// start-up jobs around the database start-up, the menu catalogue, the menus of nobody signed
// in, the language of the captions and the status-bar timer. False after the message of the
// step that stopped it.
// With ShippedFilesStep::AfterSignInWindow the shipped files are left to the caller, which
// installs them once the sign-in window shows (RunKestrel: the window does not wait for them).
enum class ShippedFilesStep { AtStart, AfterSignInWindow };
bool StartKestrel(MainFrm& main, const QString& programFolder, bool firstStart,
                  ShippedFilesStep shippedFiles = ShippedFilesStep::AtStart);

// Runs a job once: when a window other than the main window has painted (the sign-in window),
// or sooner, before such a window takes its first key or click. Destroyed before, it runs
// nothing.
class AfterSignInWindowShows : public QObject {
public:
    AfterSignInWindowShows(QWidget* mainWindow, std::function<void()> job);
    // Runs the job now unless it ran.
    void runNow();
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    QWidget* main_;
    std::function<void()> job_;
};
// The resource folder of the sample program-folder files.
inline constexpr const char* SampleFilesFolder = ":/kestrel/data";
// Makes the embedded sample files readable (the resources live in a static library).
void InitShellResources();
