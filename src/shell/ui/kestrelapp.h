#pragma once
#include <QString>
#include <QStringList>
class MainFrm;

// The whole start-up of the program and its run; returns the exit code. The screens and the
// start-up jobs are those registered before (the program's wiring, src/app).
int RunKestrel(const QStringList& arguments);
// The start-up after the main window has loaded, up to the sign-in screen: the shipped report
// templates and document lists, the installation profile, the date-order check, the registered
// start-up jobs around the database start-up, the menu catalogue, the menus of nobody signed
// in, the language of the captions and the status-bar timer. False after the message of the
// step that stopped it.
bool StartKestrel(MainFrm& main, const QString& programFolder, bool firstStart);
// The resource folder of the sample program-folder files.
inline constexpr const char* SampleFilesFolder = ":/kestrel/data";
// Makes the embedded sample files readable (the resources live in a static library).
void InitShellResources();
