/*
 * Gives the back-office tests their common start: HQ with 500 in cash and 1,000 in the bank, BR
 * with nothing, and U1, a level-4 user signed in at HQ. The server clock stands at 5 March 2024,
 * 10:00. The helpers read the tables directly, so tests check what was stored and not what the
 * code under test reports.
 */
#pragma once
// A business database with two companies, an audit store and an accounting store.
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "support/testdb.h"
#include <QDate>

class BackOfficeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Accounting, Store::Accounting, true, &err)) << err.toStdString();
        Db::setServerNowForTesting(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        CurrentUserID = QStringLiteral("U1");
        CurrentUserLevel = 4;
        CurrentCompCode = QStringLiteral("HQ");
        CurrentCompDesc = QStringLiteral("HQ Credit");
        UserAllowEdit = true;
        UserAllowDelete = true;
        company("HQ", 500, 1000);
        company("BR", 0, 0);
    }
    static void company(const char* code, double cash, double bank)
    {
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, CashInHand, CashInBank) VALUES (?, ?, ?, ?)"),
             {code, QString::fromLatin1(code) + QStringLiteral(" Credit"), cash, bank});
    }
    static Money balance(const char* comp, const char* col)
    {
        // The column name is joined into the statement because a bind can stand only for a value.
        const Recordset rs = OpenQuery(QStringLiteral("SELECT ") + QString::fromLatin1(col) + QStringLiteral(" FROM CompMast WHERE CompCode = ?"), {comp});
        return rs.money(0, QString::fromLatin1(col));
    }
    static int count(const QString& sql, const QVariantList& binds = {}, const QString& conn = ConnName::Kestrel)
    {
        return QueryValue(sql, binds, conn).toInt();
    }
};
