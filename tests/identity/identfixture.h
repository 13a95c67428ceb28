#pragma once
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "identity/mykad.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

// The stand-in reader in a reader folder of its own, a card photo it hands over, and the
// reader database (an SQLite file: the reader's own store, outside the business database).
class ReaderTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked again here.
        if (IsSkipped() || HasFatalFailure()) return;
        readerFolder_ = home_ + QStringLiteral("/reader/");
        QDir().mkpath(readerFolder_);
        readerProgram_ = readerFolder_ + QStringLiteral("MyKadReader");
        ASSERT_TRUE(QFile::copy(standIn(), readerProgram_));
        // The copy is started as a program of its own, so it needs the execute permission.
        QFile(readerProgram_).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        cardPhoto_ = home_ + QStringLiteral("/card.jpg");
        QImage img(60, 80, QImage::Format_RGB32);
        img.fill(QColor(10, 120, 200));
        ASSERT_TRUE(img.save(cardPhoto_, "JPEG"));
        qputenv("KESTREL_STANDIN_PHOTO", cardPhoto_.toLocal8Bit());
        qunsetenv("KESTREL_STANDIN_DB");
        SetCardReaderTimeLimit(3000);
    }
    void TearDown() override
    {
        qunsetenv("KESTREL_STANDIN_MODE");
        qunsetenv("KESTREL_STANDIN_PHOTO");
        qunsetenv("KESTREL_STANDIN_DB");
        SetCardReaderTimeLimit(120000);
        Db::close(ConnName::CardReader);
        DbTest::TearDown();
    }
    static QString standIn() { return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/standin_reader.py"); }
    static void mode(const char* m) { qputenv("KESTREL_STANDIN_MODE", m); }
    // Use either this or useDatabase in a test, after SetUp has filled in the paths.
    void useTextFile()
    {
        MyKadReaderPath = readerProgram_;
        MyKadReaderFolder = readerFolder_;
    }
    // Clears the two text-file paths, so that the reader is reached through the Sys settings
    // instead.
    void useDatabase()
    {
        MyKadReaderPath.clear();
        MyKadReaderFolder.clear();
        const QString file = home_ + QStringLiteral("/reader.db");
        QString err;
        ASSERT_TRUE(Db::open(ConnName::CardReader, file, &err)) << err.toStdString();
        CreateBaseTables(Store::CardReader, ConnName::CardReader);
        // The connection was needed only to create the tables; the file itself stays for the
        // reader to fill.
        Db::close(ConnName::CardReader);
        Sys.MyKadDatabase = file;
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // Interpreter and script are quoted separately, so blanks in either path do not split the
        // command.
        Sys.MyKadPath = QStringLiteral("\"%1\" \"%2\"").arg(python, standIn());
        qputenv("KESTREL_STANDIN_DB", file.toLocal8Bit());
    }
    QString target(const QString& name = QStringLiteral("cust0.jpg")) const { return home_ + QLatin1Char('/') + name; }
    static QByteArray bytes(const QString& path)
    {
        // A file that cannot be opened gives the same empty result as an empty file.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A photo of an earlier card under the target name.
    void leaveEarlierPhoto(const QString& name = QStringLiteral("cust0.jpg"))
    {
        QFile f(target(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier card");
    }
    QString readerFolder_, readerProgram_, cardPhoto_;
};
