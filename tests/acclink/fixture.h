/*
 * Prepares tests that post to the accounting store. SetUp opens that store as a second connection
 * beside the base fixture's database and switches the link on. A test then maps accounts with
 * mapAccount, runs a posting and compares the rows that staged reads back as text.
 */
#pragma once
#include "acclink/postings.h"
#include "core/db.h"
#include "core/settings.h"
#include "support/testdb.h"

// A business database plus an accounting store with the staging tables and GLMast.
class AccLinkTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it must be tested
        // here before db_ is used.
        if (IsSkipped() || HasFatalFailure()) return;
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Accounting, Store::Accounting, true, &err)) << err.toStdString();
        Sys.LinkAcc = QStringLiteral("1");
    }
    // The rows of a staging table as "v1|v2|...", amounts with two decimals, dates
    // yyyy-MM-dd, null as <null>, ordered as given.
    static QStringList staged(const QString& table, const QString& orderBy = QStringLiteral("DocNo"))
    {
        const QStringList cols = StagingColumns(table);
        const Recordset rs = OpenQuery(QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + table
                                           + QStringLiteral(" ORDER BY ") + orderBy,
                                       {}, ConnName::Accounting);
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i) {
            QStringList v;
            for (const QString& c : cols) {
                // Tested first, so that a null reads differently from an empty text, which leaves
                // nothing between two bars.
                if (rs.isNull(i, c)) v << QStringLiteral("<null>");
                else if (c == QLatin1String("DocDate")) v << rs.date(i, c)->toString(QStringLiteral("yyyy-MM-dd"));
                else if (c == QLatin1String("Total") || c == QLatin1String("Amount") || c == QLatin1String("PaymentAmount"))
                    v << rs.money(i, c).toPlain(2);
                else v << rs.text(i, c);
            }
            out << v.join(QLatin1Char('|'));
        }
        return out;
    }
    static void mapAccount(int seqNo, const QString& linkId, const QString& code)
    {
        // Names no connection, unlike the query in staged: the account mapping is not read from
        // the accounting store.
        Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkDesc, LinkAccCode, LinkAccDesc) VALUES (?, ?, ?, ?, ?)"),
             {seqNo, linkId, linkId, code, code + QStringLiteral(" account")});
    }
};
