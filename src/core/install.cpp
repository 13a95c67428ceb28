#include "core/install.h"
#include "core/globals.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <optional>

namespace {
const QString kSection = QStringLiteral("Kestrel");

bool isComment(const QString& trimmed) { return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')); }

// The name of a "[name]" line.
std::optional<QString> sectionOf(const QString& trimmed)
{
    if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']'))) return std::nullopt;
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

// The key of a "key=value" line (empty for any other line).
QString keyOf(const QString& trimmed)
{
    if (trimmed.isEmpty() || isComment(trimmed) || sectionOf(trimmed)) return QString();
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    return eq <= 0 ? QString() : trimmed.left(eq).trimmed();
}

// A value as written: plain, or quoted with backslash escapes (the form QSettings writes).
QString unescape(const QString& raw)
{
    const QString v = raw.trimmed();
    if (!v.startsWith(QLatin1Char('"'))) return v;
    QString out;
    for (qsizetype i = 1; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c == QLatin1Char('"')) break;
        if (c != QLatin1Char('\\') || i + 1 >= v.size()) {
            out += c;
            continue;
        }
        const QChar e = v.at(++i);
        switch (e.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case '0': out += QChar(0); break;
        case 'x': {
            qsizetype j = i + 1;
            while (j < v.size() && j < i + 5 && QStringLiteral("0123456789abcdefABCDEF").contains(v.at(j))) ++j;
            out += QChar(char16_t(v.mid(i + 1, j - i - 1).toUInt(nullptr, 16)));
            i = j - 1;
            break;
        }
        default: out += e; break;
        }
    }
    return out;
}

QString escape(const QString& value)
{
    bool quote = value.trimmed() != value || value.startsWith(QLatin1Char('"'));
    QString body;
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            body += QLatin1Char('\\');
            body += c;
            quote = true;
        } else if (c == QLatin1Char(';') || c == QLatin1Char(',')) {
            body += c;
            quote = true; // read as a comment or a list by other readers of ini files
        } else if (c.unicode() < 0x20) {
            quote = true;
            if (c == QLatin1Char('\n')) body += QStringLiteral("\\n");
            else if (c == QLatin1Char('\r')) body += QStringLiteral("\\r");
            else if (c == QLatin1Char('\t')) body += QStringLiteral("\\t");
            else body += QStringLiteral("\\x") + QString::number(c.unicode(), 16);
        } else {
            body += c;
        }
    }
    return quote ? QLatin1Char('"') + body + QLatin1Char('"') : body;
}

QStringList readLines(const QString& path, bool* crlf, QString* error)
{
    QFile f(path);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return {};
    }
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    if (crlf) *crlf = text.contains(QStringLiteral("\r\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}
}

QString InstallIniPath()
{
    return (ReportPath.isEmpty() ? QDir::currentPath() : ReportPath) + QStringLiteral("/kestrel.ini");
}

QString InstallSetting(const QString& key, const QString& defaultValue)
{
    bool inSection = false;
    for (const QString& line : readLines(InstallIniPath(), nullptr, nullptr)) {
        const QString t = line.trimmed();
        if (const auto s = sectionOf(t)) {
            inSection = s->compare(kSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inSection && keyOf(t).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(t).isEmpty())
            return unescape(t.mid(t.indexOf(QLatin1Char('=')) + 1));
    }
    return defaultValue;
}

bool SetInstallSetting(const QString& key, const QString& value, QString* error)
{
    const QString path = InstallIniPath();
    auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("kestrel.ini (%1) cannot be written: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    bool crlf = false;
    QString readError;
    QStringList lines = readLines(path, &crlf, &readError);
    if (!readError.isEmpty()) return fail(readError);

    const QString newLine = key + QLatin1Char('=') + escape(value);
    qsizetype sectionAt = -1, lastInSection = -1;
    bool inSection = false, done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const QString t = lines.at(i).trimmed();
        if (const auto s = sectionOf(t)) {
            if (inSection) break;
            inSection = s->compare(kSection, Qt::CaseInsensitive) == 0;
            if (inSection) sectionAt = lastInSection = i;
            continue;
        }
        if (!inSection) continue;
        if (!t.isEmpty()) lastInSection = i;
        const QString k = keyOf(t);
        if (!k.isEmpty() && k.compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = k + QLatin1Char('=') + escape(value);
            done = true;
        }
    }
    if (!done) {
        if (sectionAt >= 0) {
            lines.insert(lastInSection + 1, newLine);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
            lines << QLatin1Char('[') + kSection + QLatin1Char(']') << newLine;
        }
    }

    const bool existed = QFileInfo::exists(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return fail(f.errorString());
    if (!existed) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QByteArray data = (lines.join(eol) + eol).toUtf8();
    if (f.write(data) != data.size()) {
        const QString why = f.errorString();
        f.cancelWriting();
        return fail(why);
    }
    if (!f.commit()) return fail(f.errorString());
    return true;
}
