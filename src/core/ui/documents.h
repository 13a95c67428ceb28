#pragma once
// Opening a document, a picture or a folder with the desktop's program for it.
#include <QString>

// The reason a path cannot be opened ("File not found", "Path not found", "Access denied",
// "No association for file extension"), or empty when it can. Only folders and document and
// picture types are opened.
QString OpenDocumentRefusal(const QString& path);
// Opens the path; on a failure a message box titled "Open Documents" names the reason.
bool OpenDocument(const QString& path);
