#pragma once
// The local e-invoice web services of the tests (einvserver.py) over TLS, with a
// self-signed certificate made for the run.
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <memory>

class EInvTestServer {
public:
    // Makes the certificate in folder, starts the server and waits for its port.
    bool start(const QString& folder, QString* error);
    ~EInvTestServer();
    QString url(const QString& path) const;
    QString caFile() const { return cert_; }
    // A second self-signed certificate that does not sign this server's.
    QString otherCaFile() const { return otherCert_; }
    // Queues replies for a path: each a JSON object {"status", "body"}, {"mode": "timeout"} or
    // {"mode": "slow", "seconds": n} (taken as usual, answered late).
    void script(const QString& path, const QJsonArray& replies);
    // The requests received, in order (method, path, query, headers, body).
    QJsonArray requests();
    QJsonArray requestsTo(const QString& path);
    // The uuids given to each document number taken, in order.
    QJsonObject accepted();
    void reset();
private:
    QByteArray control(const QString& method, const QString& path, const QByteArray& body = {});
    std::unique_ptr<QProcess> proc_;
    int port_ = 0;
    QString cert_, otherCert_;
};
