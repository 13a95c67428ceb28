#include "core/globals.h"
#include "core/logs.h"
#include "core/photos.h"
#include "core/settings.h"
#include "support/responder.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// The parent folders are made first, so a test can name a path such as Photo/KL/x.jpg on a bare
// server. A failed ASSERT leaves this helper alone: the calling test runs on, though it is marked
// as failed.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A Python that has pyftpdlib (the first python3 on the path may not).
QString pythonWithFtpServer()
{
    // Importing the module is the probe: Python exits with 0 if it is installed and with an error
    // code if not. The first candidate that passes is used.
    for (const QString& py : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess p;
        p.start(py, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        if (p.waitForStarted(5000) && p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return py;
    }
    // With no match the plain name is still returned. The server then exits at once, startServer()
    // gives up and SetUp() reports it.
    return QStringLiteral("python3");
}

// The marker text keeps a missing file apart from an empty one, and a failed comparison then shows
// which of the two it was.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}


// A free port on 127.0.0.1.
quint16 freePort()
{
    // Port 0 lets the system choose an unused port. The probe closes when this function returns,
    // which frees the number for the server to bind.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Starts an FTP server and waits until it takes connections.
bool startServer(QProcess* server, const QStringList& arguments, quint16 port)
{
    // Error output is merged into standard output, so one readAll() gets a Python traceback as
    // well; FtpTls prints it when the start fails.
    server->setProcessChannelMode(QProcess::MergedChannels);
    server->start(pythonWithFtpServer(), arguments);
    server->waitForStarted(10000);
    // A started process is not yet a listening one, so a real connection is the test. A try waits
    // up to 100 ms and then sleeps 100 ms, so 100 tries take between about 10 and 20 seconds
    // before false is returned. A process that did not start ends the same way.
    for (int i = 0; i < 100; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (s.waitForConnected(100)) return true;
        QThread::msleep(100);
    }
    return false;
}

// Asks the process to end, and kills it if it is still running after 5 seconds. The last wait lets
// a killed process be collected before the caller deletes the QProcess.
void stopServer(QProcess* server)
{
    server->terminate();
    if (!server->waitForFinished(5000)) server->kill();
    server->waitForFinished(5000);
}

// An FTP server that takes no log-in and no transfer without TLS, with a certificate of its
// own for 127.0.0.1 (ca.pem vouches for it). The readable() line works around the server
// library's 1.5.7 handshake fault on data connections.
const char* kTlsServer = R"(
import sys, os
from OpenSSL import crypto
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import SSLConnection, TLS_FTPHandler
from pyftpdlib.servers import FTPServer
port, root, certs = int(sys.argv[1]), sys.argv[2], sys.argv[3]
key = crypto.PKey(); key.generate_key(crypto.TYPE_RSA, 2048)
cert = crypto.X509(); cert.get_subject().CN = '127.0.0.1'; cert.set_serial_number(1)
cert.gmtime_adj_notBefore(-3600); cert.gmtime_adj_notAfter(86400)
cert.set_issuer(cert.get_subject()); cert.set_pubkey(key)
cert.add_extensions([crypto.X509Extension(b'subjectAltName', False, b'IP:127.0.0.1'),
                     crypto.X509Extension(b'basicConstraints', True, b'CA:TRUE')])
cert.sign(key, 'sha256')
pem = crypto.dump_certificate(crypto.FILETYPE_PEM, cert)
open(os.path.join(certs, 'server.pem'), 'wb').write(pem + crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
open(os.path.join(certs, 'ca.pem'), 'wb').write(pem)
readable = SSLConnection.readable
SSLConnection.readable = lambda self: self._ssl_accepting or readable(self)
users = DummyAuthorizer(); users.add_user('photo', 's3cret-pass', root, perm='elradfmwMT')
h = TLS_FTPHandler; h.certfile = os.path.join(certs, 'server.pem'); h.authorizer = users
h.tls_control_required = True; h.tls_data_required = True
FTPServer(('127.0.0.1', port), h).serve_forever()
)";
}

// A real FTP server on 127.0.0.1 for the whole suite.
class Ftp : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the server is shared and files left in its
    // folder stay there for later tests. An ASSERT here would not stop the tests, so the outcome
    // is kept in up_ for SetUp() to check.
    static void SetUpTestSuite()
    {
        serverDir_ = new QTemporaryDir;
        port_ = freePort();
        server_ = new QProcess;
        up_ = startServer(server_,
                          {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-p"), QString::number(port_),
                           QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-w"), QStringLiteral("-d"),
                           serverDir_->path(), QStringLiteral("-u"), QStringLiteral("photo"), QStringLiteral("-P"),
                           QStringLiteral("s3cret-pass")},
                          port_);
    }
    static void TearDownTestSuite()
    {
        // Transfers come first: one that is still running would lose its server, and then the
        // folder it writes to.
        WaitForPhotoTransfers();
        stopServer(server_);
        delete server_;
        delete serverDir_;
    }
    void SetUp() override
    {
        ASSERT_TRUE(up_) << "the FTP server did not start";
        // The reset comes before the assignments, or it would wipe them. ReportPath is set before
        // DefaultPhotoRoot() is asked, so that the photo root belongs to this test's own folder.
        ResetProcessValues();
        ReportPath = home_.path();
        PhotoRoot = DefaultPhotoRoot();
        Sys.ftpAcc = QStringLiteral("127.0.0.1:") + QString::number(port_);
        Sys.ftpUser = QStringLiteral("photo");
        Sys.ftpPassword = QStringLiteral("s3cret-pass");
        ActionTitle = QStringLiteral("Customer");
    }
    void TearDown() override
    {
        // A background transfer may still be using Sys and PhotoRoot, so it has to end before the
        // reset and before home_ is deleted with the fixture object.
        WaitForPhotoTransfers();
        ResetProcessValues();
    }
    static QString remote(const QString& rel) { return QDir(serverDir_->path()).filePath(rel); }
    QString local(const QString& rel) const { return QDir(PhotoRoot).filePath(rel); }

    static QTemporaryDir* serverDir_;
    static QProcess* server_;
    static quint16 port_;
    static bool up_;
    // Not static, unlike the server: the framework builds a new fixture object for each test, so
    // local photos and logs start out empty.
    QTemporaryDir home_;
};
QTemporaryDir* Ftp::serverDir_ = nullptr;
QProcess* Ftp::server_ = nullptr;
quint16 Ftp::port_ = 0;
bool Ftp::up_ = false;

TEST_F(Ftp, UploadSendsTheFileIntoTheCompanyFolder)
{
    // Collects the prompts the program would show, so a test can check their text or that there
    // were none.
    ScriptedResponder r;
    writeFile(local(QStringLiteral("KL/C0001-1.jpg")), "jpeg bytes");
    // A stored Windows path: only its file-name part is used.
    FtpPutPhoto(QStringLiteral("KL"), QStringLiteral("C:\\Program Files\\Kestrel\\Photo\\KL\\C0001-1.jpg"));
    // FtpPutPhoto() hands the upload to the background, so the server's copy can be read only
    // after this wait.
    WaitForPhotoTransfers();
    EXPECT_EQ(readFile(remote(QStringLiteral("Photo/KL/C0001-1.jpg"))), QByteArray("jpeg bytes"));
    // UploadPhoto: the same through the company code; a replaced file replaces the copy.
    writeFile(local(QStringLiteral("KL/C0001-1.jpg")), "second version");
    EXPECT_TRUE(UploadPhoto(QStringLiteral("Customer"), local(QStringLiteral("KL/C0001-1.jpg")), QStringLiteral("KL")));
    WaitForPhotoTransfers();
    EXPECT_EQ(readFile(remote(QStringLiteral("Photo/KL/C0001-1.jpg"))), QByteArray("second version"));
    EXPECT_TRUE(r.prompts().isEmpty());
}

// The last argument of DownloadPhoto() picks the mode: false returns when the file has arrived,
// true returns once the transfer is started. In the second mode a true result says nothing yet
// about the file.
TEST_F(Ftp, DownloadWaitingAndNotWaiting)
{
    ScriptedResponder r;
    writeFile(remote(QStringLiteral("Photo/PJ/G1.jpg")), "guarantor");
    writeFile(remote(QStringLiteral("Photo/PJ/G2.jpg")), "second guarantor");
    // Waiting: the file is there when it returns; the local folder is made.
    EXPECT_TRUE(DownloadPhoto(QStringLiteral("PJ"), QStringLiteral("G1.jpg"), false));
    EXPECT_EQ(readFile(local(QStringLiteral("PJ/G1.jpg"))), QByteArray("guarantor"));
    // Not waiting: started at once, there once the transfers are done.
    EXPECT_TRUE(DownloadPhoto(QStringLiteral("PJ"), QStringLiteral("D:\\old\\G2.jpg"), true));
    WaitForPhotoTransfers();
    EXPECT_EQ(readFile(local(QStringLiteral("PJ/G2.jpg"))), QByteArray("second guarantor"));
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(Ftp, FailuresAreReportedAndLeaveNoFile)
{
    ScriptedResponder r;
    // A file the server does not have.
    EXPECT_FALSE(DownloadPhoto(QStringLiteral("KL"), QStringLiteral("nothere.jpg"), false));
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("fail to get photo from server,")));
    // The title is the ActionTitle set in SetUp(), not a text of the transfer code.
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Customer"));
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("KL/nothere.jpg"))));
    // A wrong password: refused; the password is in no message.
    writeFile(remote(QStringLiteral("Photo/KL/x.jpg")), "x");
    // The file exists on the server at this point, so the password is the one thing that can make
    // this download fail.
    Sys.ftpPassword = QStringLiteral("wrong-pass");
    EXPECT_FALSE(DownloadPhoto(QStringLiteral("KL"), QStringLiteral("x.jpg"), false));
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("fail to get photo from server,")));
    EXPECT_FALSE(r.lastText().contains(QStringLiteral("wrong-pass")));
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("KL/x.jpg"))));
    // A background upload that fails goes to the day log, not to a prompt.
    const auto shown = r.prompts().size();
    writeFile(local(QStringLiteral("KL/up.jpg")), "up");
    FtpPutPhoto(QStringLiteral("KL"), QStringLiteral("up.jpg"));
    WaitForPhotoTransfers();
    EXPECT_EQ(r.prompts().size(), shown);
    // The same opening words are expected for a failed upload as for a failed download, so this
    // check does not depend on the direction.
    const QByteArray log = readFile(DayLogPath(QDate::currentDate()));
    EXPECT_TRUE(log.contains("fail to get photo from server,")) << log.constData();
    EXPECT_FALSE(log.contains("wrong-pass"));
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("Photo/KL/up.jpg"))));
    // A local file that is missing is refused before any transfer.
    Sys.ftpPassword = QStringLiteral("s3cret-pass");
    // The right password is back, so the refusal has to come from the missing local file and not
    // from the log-in.
    EXPECT_FALSE(UploadPhoto(QString(), QStringLiteral("missing.jpg"), QStringLiteral("KL")));
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("fail to get photo from server,")));
}

// A company code or file name from outside must not steer a transfer out of Photo/<company>, on
// the server or locally. Both directions are tried with the same bad pairs.
TEST_F(Ftp, NamesCannotLeaveTheCompanyFolder)
{
    ScriptedResponder r;
    writeFile(remote(QStringLiteral("secret.txt")), "top level");
    writeFile(home_.filePath(QStringLiteral("company.ini")), "local secret");
    struct Case { const char* comp; const char* name; };
    // With "..", the server path would be Photo/../secret.txt, which is the file written above at
    // the top level. "KL/.." climbs in the same way after a valid start. "dir\" has nothing after
    // its last separator, so its name part is empty, as a blank name is in effect.
    const Case cases[] = {{"..", "secret.txt"}, {"KL/..", "secret.txt"}, {"KL", ".."}, {"KL", "a:b.jpg"},
                          {"", "x.jpg"}, {"KL", "dir\\"}, {"KL", " "}};
    for (const auto& c : cases) {
        EXPECT_FALSE(DownloadPhoto(QString::fromLatin1(c.comp), QString::fromLatin1(c.name), false)) << c.comp << c.name;
        // Mind the argument order: the company comes last here but first in DownloadPhoto().
        EXPECT_FALSE(UploadPhoto(QString(), QString::fromLatin1(c.name), QString::fromLatin1(c.comp))) << c.comp << c.name;
    }
    // Each refusal prompts once: 7 pairs in two directions make 14 prompts.
    EXPECT_EQ(r.prompts().size(), 2 * int(std::size(cases)));
    WaitForPhotoTransfers();
    EXPECT_FALSE(QFile::exists(QDir(PhotoRoot).filePath(QStringLiteral("secret.txt"))));
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("company.ini"))));
    // A path's folders are dropped: only the name part is fetched, into the company folder.
    writeFile(remote(QStringLiteral("Photo/KL/ok.jpg")), "ok");
    EXPECT_TRUE(DownloadPhoto(QStringLiteral("KL"), QStringLiteral("../../ok.jpg"), false));
    EXPECT_EQ(readFile(local(QStringLiteral("KL/ok.jpg"))), QByteArray("ok"));
    EXPECT_EQ(PhotoFileName(QStringLiteral("C:\\a\\b\\c.jpg")), QStringLiteral("c.jpg"));
    // The part after the last slash is "..", which is a folder step and no file name, so the
    // result is empty.
    EXPECT_EQ(PhotoFileName(QStringLiteral("/a/..")), QString());
}

TEST_F(Ftp, NoServerMeansNoTransfer)
{
    ScriptedResponder r;
    Sys.ftpAcc.clear();
    writeFile(local(QStringLiteral("KL/n.jpg")), "n");
    // With no server set, a download returns false because there is no file to give, while an
    // upload returns true because there is nothing to do. Neither one prompts, which is what
    // separates "not configured" from a failure.
    EXPECT_FALSE(DownloadPhoto(QStringLiteral("KL"), QStringLiteral("n.jpg"), false));
    EXPECT_TRUE(UploadPhoto(QString(), QStringLiteral("n.jpg"), QStringLiteral("KL")));
    WaitForPhotoTransfers();
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("Photo/KL/n.jpg"))));
    EXPECT_TRUE(r.prompts().isEmpty());
    // An address that is not a host is refused.
    Sys.ftpAcc = QStringLiteral("http://127.0.0.1/x");
    EXPECT_FALSE(DownloadPhoto(QStringLiteral("KL"), QStringLiteral("n.jpg"), false));
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("fail to get photo from server,")));
}

TEST_F(Ftp, PhotoFoldersAndOldScripts)
{
    EXPECT_TRUE(EnsurePhotoFolder(QStringLiteral("JB")));
    EXPECT_TRUE(QDir(local(QStringLiteral("JB"))).exists());
    EXPECT_TRUE(EnsurePhotoFolder(QStringLiteral("JB"))); // already there
    EXPECT_FALSE(EnsurePhotoFolder(QStringLiteral("../JB")));
    // One level above the photo root is where "../JB" would have put the folder.
    EXPECT_FALSE(QDir(home_.filePath(QStringLiteral("JB"))).exists());
    writeFile(home_.filePath(QStringLiteral("ftpscript")), "open x");
    writeFile(home_.filePath(QStringLiteral("ftpscript2A")), "open x");
    // This file stands for the others in the program folder: the clean-up may remove the ftpscript
    // files but has to leave it.
    writeFile(home_.filePath(QStringLiteral("company.ini")), "keep");
    DeleteFtpScripts();
    EXPECT_FALSE(QFile::exists(home_.filePath(QStringLiteral("ftpscript"))));
    EXPECT_FALSE(QFile::exists(home_.filePath(QStringLiteral("ftpscript2A"))));
    EXPECT_TRUE(QFile::exists(home_.filePath(QStringLiteral("company.ini"))));
    DeleteFtpScripts(); // nothing left: no failure
}

TEST_F(Ftp, RequiredTlsRefusesAServerWithoutIt)
{
    ScriptedResponder r;
    writeFile(remote(QStringLiteral("Photo/KL/t.jpg")), "t");
    // The suite's server speaks plain FTP, so requiring TLS must fail rather than fall back. The
    // same download with the flag off then succeeds, which shows that the flag caused the refusal.
    Sys.ftpRequireTLS = true;
    EXPECT_FALSE(DownloadPhoto(QStringLiteral("KL"), QStringLiteral("t.jpg"), false));
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("fail to get photo from server,"))) << r.lastText().toStdString();
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("KL/t.jpg"))));
    Sys.ftpRequireTLS = false;
    EXPECT_TRUE(DownloadPhoto(QStringLiteral("KL"), QStringLiteral("t.jpg"), false));
}

TEST_F(Ftp, FetchedPhotosAreOwnerAndGroupOnly)
{
    // Under 022 a plainly created file would get 644 and a folder 755, so the tighter modes below
    // must come from the download itself. The old umask is put back before the ASSERT, which could
    // leave the test early.
    const mode_t before = ::umask(022);
    writeFile(remote(QStringLiteral("Photo/PK/p.jpg")), "p");
    const bool ok = DownloadPhoto(QStringLiteral("PK"), QStringLiteral("p.jpg"), false);
    ::umask(before);
    ASSERT_TRUE(ok);
    // Qt writes permissions as hex digits, so 0x0750 reads like octal 750. The mask drops the
    // separate owner digit above them and keeps user, group and others.
    EXPECT_EQ(QFileInfo(local(QStringLiteral("PK"))).permissions() & 0x0777, QFileDevice::Permissions(0x0750));
    EXPECT_EQ(QFileInfo(local(QStringLiteral("PK/p.jpg"))).permissions() & 0x0777, QFileDevice::Permissions(0x0640));
}

// A photo server that insists on TLS.
class FtpTls : public ::testing::Test {
protected:
    // The certificates lie beside the served root, not in it. The script writes ca.pem before it
    // starts to listen, so once startServer() has connected, the file is there for the tests.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        QDir(dir_->path()).mkpath(QStringLiteral("root"));
        QDir(dir_->path()).mkpath(QStringLiteral("certs"));
        port_ = freePort();
        server_ = new QProcess;
        up_ = startServer(server_,
                          {QStringLiteral("-c"), QString::fromLatin1(kTlsServer), QString::number(port_),
                           dir_->filePath(QStringLiteral("root")), dir_->filePath(QStringLiteral("certs"))},
                          port_);
        // Read only after a failed start, for the message in SetUp(); a missing Python module
        // shows up here as a traceback.
        if (!up_) output_ = server_->readAll();
    }
    static void TearDownTestSuite()
    {
        WaitForPhotoTransfers();
        stopServer(server_);
        delete server_;
        delete dir_;
    }
    void SetUp() override
    {
        ASSERT_TRUE(up_) << "the TLS FTP server did not start: " << output_.constData();
        ResetProcessValues();
        ReportPath = home_.path();
        PhotoRoot = DefaultPhotoRoot();
        Sys.ftpAcc = QStringLiteral("127.0.0.1:") + QString::number(port_);
        Sys.ftpUser = QStringLiteral("photo");
        Sys.ftpPassword = QStringLiteral("s3cret-pass");
        // The server signs its own certificate, so the client needs this file to accept it. User
        // and password are the ones written in kTlsServer.
        Sys.ftpCAFile = dir_->filePath(QStringLiteral("certs/ca.pem"));
        ActionTitle = QStringLiteral("Customer");
    }
    void TearDown() override
    {
        WaitForPhotoTransfers();
        ResetProcessValues();
    }
    static QString remote(const QString& rel) { return QDir(dir_->filePath(QStringLiteral("root"))).filePath(rel); }
    QString local(const QString& rel) const { return QDir(PhotoRoot).filePath(rel); }

    static QTemporaryDir* dir_;
    static QProcess* server_;
    static quint16 port_;
    static bool up_;
    static QByteArray output_;
    QTemporaryDir home_;
};
QTemporaryDir* FtpTls::dir_ = nullptr;
QProcess* FtpTls::server_ = nullptr;
quint16 FtpTls::port_ = 0;
bool FtpTls::up_ = false;
QByteArray FtpTls::output_;

// The server refuses log-in and data without TLS, so a transfer that works before ftpRequireTLS is
// set proves that TLS was taken up by itself. With the flag set, the same download has to work as
// well.
TEST_F(FtpTls, TlsIsUsedWhenTheServerOffersIt)
{
    ScriptedResponder r;
    writeFile(local(QStringLiteral("KL/C1.jpg")), "over tls");
    FtpPutPhoto(QStringLiteral("KL"), QStringLiteral("C1.jpg"));
    WaitForPhotoTransfers();
    EXPECT_EQ(readFile(remote(QStringLiteral("Photo/KL/C1.jpg"))), QByteArray("over tls"));
    writeFile(remote(QStringLiteral("Photo/KL/G1.jpg")), "back over tls");
    EXPECT_TRUE(DownloadPhoto(QStringLiteral("KL"), QStringLiteral("G1.jpg"), false)) << r.lastText().toStdString();
    EXPECT_EQ(readFile(local(QStringLiteral("KL/G1.jpg"))), QByteArray("back over tls"));
    Sys.ftpRequireTLS = true;
    EXPECT_TRUE(DownloadPhoto(QStringLiteral("KL"), QStringLiteral("G1.jpg"), false)) << r.lastText().toStdString();
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(FtpTls, AServerThatCannotBeVerifiedIsRefused)
{
    ScriptedResponder r;
    writeFile(remote(QStringLiteral("Photo/KL/G2.jpg")), "x");
    Sys.ftpCAFile.clear(); // its certificate is its own: nothing on this machine vouches for it
    EXPECT_FALSE(DownloadPhoto(QStringLiteral("KL"), QStringLiteral("G2.jpg"), false));
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("fail to get photo from server,")));
    EXPECT_FALSE(r.lastText().contains(QStringLiteral("s3cret-pass")));
    // The refusal must come before anything is stored, so not even an empty file may be left under
    // the photo's name.
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("KL/G2.jpg"))));
}
