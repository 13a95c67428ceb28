#pragma once
// Password digests: MD5 of the text's single-byte characters as 32 upper-case hex digits.
#include <QString>

QString PasswordDigest(const QString& text);
