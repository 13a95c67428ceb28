#pragma once
// Password digests: MD5 as 32 upper-case hex digits, of the text's one-byte form when every
// character is Latin-1 (so stored digests keep matching), else of its UTF-8 bytes.
#include <QString>

QString PasswordDigest(const QString& text);
