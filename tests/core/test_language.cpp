// The language setting installs the built-in Chinese texts; the translation table keeps each
// caption's Alt+letter ("&Save" -> "储存(&S)").
#include "core/globals.h"
#include "core/language.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {
// The Alt+letter of a caption ("&Save" gives 'S'), or a null character when it has none.
QChar CaptionMnemonic(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) continue;
        if (caption.at(i + 1) == QLatin1Char('&')) { ++i; continue; } // "&&" is a plain ampersand
        return caption.at(i + 1).toUpper();
    }
    return QChar();
}

QString translated(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

struct Entry {
    QString context, source, translation;
    bool finished = false;
};

QVector<Entry> tableEntries()
{
    const QString path = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../translations/kestrel_zh_CN.ts"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QVector<Entry> out;
    QXmlStreamReader xml(&f);
    QString context;
    Entry e;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("name")) context = xml.readElementText();
        else if (xml.name() == QLatin1String("message")) e = Entry{context, {}, {}, false};
        else if (xml.name() == QLatin1String("source")) e.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            e.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            e.translation = xml.readElementText();
            out << e;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}
}

TEST(Language, SettingTheLanguageInstallsAndRemovesTheChineseTexts)
{
    SetLanguage(true);
    EXPECT_TRUE(ChineseLanguage);
    EXPECT_EQ(translated("UserLogin", "&OK"), QStringLiteral("确定(&O)"));
    // Another window's caption of the same text is its own line of the table.
    EXPECT_EQ(translated("frmUserSignIn", "&OK"), QStringLiteral("&OK"));
    SetLanguage(true); // twice: still one set of translators
    EXPECT_EQ(translated("UserLogin", "User Login"), QStringLiteral("用户登入"));
    SetLanguage(false);
    EXPECT_FALSE(ChineseLanguage);
    EXPECT_EQ(translated("UserLogin", "&OK"), QStringLiteral("&OK"));
}

TEST(Language, EveryTranslatedCaptionKeepsItsAltLetter)
{
    const QVector<Entry> entries = tableEntries();
    ASSERT_FALSE(entries.isEmpty());
    for (const Entry& e : entries) {
        if (!e.finished || e.translation.isEmpty()) continue;
        const QChar letter = CaptionMnemonic(e.source);
        if (letter.isNull() || !letter.isLetterOrNumber()) continue;
        EXPECT_EQ(CaptionMnemonic(e.translation), letter)
            << e.context.toStdString() << ": \"" << e.source.toStdString() << "\" -> \"" << e.translation.toStdString() << '"';
    }
}
