/*
 * Runs a local HTTPS server as a python3 child process and steers it over the same port it serves
 * the tests on. start() makes two certificates, launches the script and reads the port it prints;
 * url() builds on that port and every control call goes through url(), so start() must have
 * succeeded first. Reply scripts and the lists of received requests travel as JSON over paths that
 * begin with an underscore.
 */
#include "support/einvserver.h"
#include "einvoice/webclient.h"
#include <QJsonDocument>
#include <QJsonObject>

namespace {
bool makeCertificate(const QString& folder, const QString& name, QString* error)
{
    QProcess p;
    // -nodes leaves the key without a passphrase, so the server can load it unattended. The
    // subjectAltName names the IP because a client that verifies the host matches an address
    // against that entry.
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
             QStringLiteral("-keyout"), folder + QLatin1Char('/') + name + QStringLiteral(".key"), QStringLiteral("-out"),
             folder + QLatin1Char('/') + name + QStringLiteral(".pem")});
    // waitForFinished() is also false when openssl cannot be started, so a missing tool ends here
    // too.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (error) *error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}
}

bool EInvTestServer::start(const QString& folder, QString* error)
{
    if (!makeCertificate(folder, QStringLiteral("server"), error) || !makeCertificate(folder, QStringLiteral("other"), error))
        return false;
    cert_ = folder + QStringLiteral("/server.pem");
    otherCert_ = folder + QStringLiteral("/other.pem");
    proc_ = std::make_unique<QProcess>();
    // Keeping stderr apart stops Python's messages from being read as the port line and leaves
    // them for the error text below.
    proc_->setProcessChannelMode(QProcess::SeparateChannels);
    proc_->start(QStringLiteral("python3"), {QStringLiteral(KESTREL_TEST_SUPPORT_DIR "/einvserver.py"), cert_,
                                             folder + QStringLiteral("/server.key")});
    if (!proc_->waitForStarted(10000)) {
        if (error) *error = QStringLiteral("python3 does not start");
        return false;
    }
    // Output may arrive in pieces, so this waits for a whole line. The ten seconds bound each
    // wait, not the loop.
    while (!proc_->canReadLine()) {
        if (!proc_->waitForReadyRead(10000)) {
            if (error) *error = QStringLiteral("no port from the server: ") + QString::fromLocal8Bit(proc_->readAllStandardError());
            return false;
        }
    }
    // Text that is not a number becomes 0, which the next line turns into failure.
    port_ = proc_->readLine().trimmed().toInt();
    return port_ > 0;
}

EInvTestServer::~EInvTestServer()
{
    if (proc_ && proc_->state() != QProcess::NotRunning) {
        // Waiting after kill() lets the child end before its QProcess is destroyed.
        proc_->kill();
        proc_->waitForFinished(5000);
    }
}

QString EInvTestServer::url(const QString& path) const { return QStringLiteral("https://127.0.0.1:%1%2").arg(port_).arg(path); }

QByteArray EInvTestServer::control(const QString& method, const QString& path, const QByteArray& body)
{
    // The control calls go through the client under test with the server's own CA file.
    return SendHttpRequest(url(path), method, QString::fromUtf8(body), QString(), QStringLiteral("json")).body.toUtf8();
}

void EInvTestServer::script(const QString& path, const QJsonArray& replies)
{
    control(QStringLiteral("POST"), QStringLiteral("/_script"),
            QJsonDocument(QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("replies"), replies}}).toJson());
}

QJsonArray EInvTestServer::requests() { return QJsonDocument::fromJson(control(QStringLiteral("GET"), QStringLiteral("/_requests"))).array(); }

QJsonArray EInvTestServer::requestsTo(const QString& path)
{
    QJsonArray out;
    for (const auto& r : requests())
        if (r.toObject().value(QStringLiteral("path")).toString() == path) out.append(r);
    return out;
}

QJsonObject EInvTestServer::accepted()
{
    return QJsonDocument::fromJson(control(QStringLiteral("GET"), QStringLiteral("/_accepted"))).object();
}

void EInvTestServer::reset() { control(QStringLiteral("POST"), QStringLiteral("/_reset")); }
