#pragma once
#include <QStringList>

// The whole start-up of the program and its run; returns the exit code.
int RunKestrel(const QStringList& arguments);
// The resource folder of the sample program-folder files.
inline constexpr const char* SampleFilesFolder = ":/kestrel/data";
void RegisterAllMenuActions();
// Makes the embedded sample files readable (the resources live in a static library).
void InitShellResources();
