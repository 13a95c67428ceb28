#pragma once
// Image conversion into the program folder (Qt Gui: the image readers and writers).
#include <QString>

// Format identifiers a caller passes (upper case with braces).
inline const QString kImageFormatJpeg = QStringLiteral("{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}");
inline const QString kImageFormatTiff = QStringLiteral("{B96B3CB1-0728-11D3-9D7B-0000F81EF32E}");
inline const QString kImageFormatBmp = QStringLiteral("{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}");
inline const QString kImageFormatPng = QStringLiteral("{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}");
inline const QString kImageFormatGif = QStringLiteral("{B96B3CB0-0728-11D3-9D7B-0000F81EF32E}");

// Converts the image file source into ReportPath/target (a bare file name; an older file of
// that name is replaced) in the format of formatId. The quality (0-100) applies only when the
// identifier is exactly the JPEG one, the compression ("LZW", else none) only when it is
// exactly the TIFF one. False with the reason: an unreadable source, an unknown format, an
// unsafe target name or a failed save.
bool ConvertImage(const QString& source, const QString& target, const QString& formatId, int quality,
                  const QString& compression, QString* error = nullptr);
