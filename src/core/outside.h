#pragma once
// Outside programs and pictures handed to the report templates.
#include <QString>
#include <QStringList>

// Runs a command line (a program and its arguments, quoted items kept whole; no shell) and
// waits until it ends. False when the program could not be started.
bool RunAndWait(const QString& commandLine, QString* error = nullptr);
bool RunAndWait(const QString& program, const QStringList& arguments, QString* error = nullptr);

// Copies the picture (empty: ReportPath/b1.bmp) to ReportPath/Image/b1.bmp, the picture the
// document templates print, then shows "Press OK when ready". False when the copy failed; the
// default picture (or none) then takes the place of the one printed before.
bool CopyDocumentPicture(const QString& sourcePicture);
bool CopyDefaultDocumentPicture();

// Whether a file extension (without the dot) is a document or picture type: the only
// files the program attaches or hands to the desktop.
bool IsDocumentType(const QString& extension);

// RunAndWait with a time limit (milliseconds, -1 = none): a program still running at the
// limit is ended and reported as a failure, as is one that could not be started.
bool RunAndWaitWithin(const QString& commandLine, int timeLimitMs, QString* error = nullptr);
bool RunAndWaitWithin(const QString& program, const QStringList& arguments, int timeLimitMs, QString* error = nullptr);
