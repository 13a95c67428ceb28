/*
 * Runs one local HTTPS server for a whole suite and, before a test starts, empties it and points
 * the stored service settings at its URLs, so the client code sends its requests there. The server
 * and its certificate directory are static and shared by the tests of a suite, while the database
 * comes from DbTest. A derived fixture has to call this SetUp before it adds companies or reads
 * those settings.
 */
#pragma once
// The e-invoice tests: a fresh database, the local web services over TLS, and the
// settings that point at them.
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/schema.h"
#include "core/settings.h"
#include "lookup/secrets.h"
#include "support/einvserver.h"
#include "support/testdb.h"
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

class EInvTest : public DbTest {
protected:
    // A server that does not start is no failure here: its error text is kept and the pointer
    // emptied, and SetUp then fails the tests with that text.
    static void SetUpTestSuite()
    {
        certs_ = std::make_unique<QTemporaryDir>();
        server_ = std::make_unique<EInvTestServer>();
        QString err;
        if (!server_->start(certs_->path(), &err)) {
            serverError_ = err;
            server_.reset();
        }
    }
    static void TearDownTestSuite()
    {
        // The server goes first, because its certificate files lie in the directory removed next.
        server_.reset();
        certs_.reset();
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the settings would be written with no database ready.
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(server_) << serverError_.toStdString();
        SetInstallSetting(QStringLiteral("EInvCAFile"), server_->caFile());
        // Two seconds keeps the time-out tests short; a scripted answer after three seconds
        // already comes too late.
        SetInstallSetting(QStringLiteral("EInvTimeout"), QStringLiteral("2"));
        server_->reset();
        WriteSetting(QStringLiteral("GetTokenURL"), server_->url(QStringLiteral("/connect/token")));
        WriteSetting(QStringLiteral("GetTINURL"), server_->url(QStringLiteral("/tin")));
        WriteSetting(QStringLiteral("Getclient_id"), QStringLiteral("tax-id"));
        WriteSetting(QStringLiteral("Getclient_secret"), *EncryptSecret(QStringLiteral("tax-secret")));
        WriteSetting(QStringLiteral("GetTokenInv"), server_->url(QStringLiteral("/inter/token")));
    }
    void TearDown() override
    {
        TransferEInvSettingCodesHook = nullptr;
        DbTest::TearDown();
    }
    static EInvTestServer& server() { return *server_; }
    static QJsonObject answer(int status, const QString& body)
    {
        return {{QStringLiteral("status"), status}, {QStringLiteral("body"), body}};
    }
    // A company with its credentials (secrets stored encrypted).
    void addCompany(const QString& code, const QString& clientId = QString(), const QString& clientSecret = QString(),
                    const QString& myTaxId = QString(), const QString& myTaxSecret = QString())
    {
        // Both secrets pass through EncryptSecret even when empty, and its result is dereferenced,
        // so it has to yield a value for empty text too.
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, ClientID, ClientSecret, MyTaxClientID, MyTaxClientSecret) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {code, code + QStringLiteral(" Sdn Bhd"), clientId, *EncryptSecret(clientSecret), myTaxId, *EncryptSecret(myTaxSecret)});
    }
    void addCustomer(const QString& id, const QString& comp)
    {
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustName) VALUES (?, ?, ?)"), {id, comp, QStringLiteral("ALI")});
    }
    static inline std::unique_ptr<QTemporaryDir> certs_;
    static inline std::unique_ptr<EInvTestServer> server_;
    static inline QString serverError_;
};
