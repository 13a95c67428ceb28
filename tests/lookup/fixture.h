#pragma once
// Tables and rows for the lookup and master-data tests. A table the catalogue does not
// declare yet is made here with the columns the tests use.
#include "core/db.h"
#include "core/globals.h"
#include "support/testdb.h"
#include <QStringList>
#include <QVariantList>

// "Name:T" text, ":M" money, ":D" date-time, ":I" integer; the first column is the key
// unless keys are given. A declared table gets only the columns it lacks.
void EnsureTable(const QString& table, const QStringList& columns, const QStringList& keys = {},
                 const QString& conn = ConnName::Kestrel);
// Every table the lookup modes, the code tables and the company screens read.
void EnsureLookupTables(const QString& conn = ConnName::Kestrel);
// INSERT INTO table (columns) VALUES (binds).
void InsertRow(const QString& table, const QStringList& columns, const QVariantList& values,
               const QString& conn = ConnName::Kestrel);

class LookupDbTest : public DbTest {
protected:
    void SetUp() override;
    void signIn(int level, const QString& comp, const QString& list = QString())
    {
        CurrentUserID = QStringLiteral("U1");
        CurrentUserLevel = level;
        CurrentCompCode = comp;
        CurrentCompDesc = comp + QStringLiteral(" Sdn");
        UserCompanyList = list;
    }
    void addCompany(const QString& code);
    void addCustomer(const QString& id, const QString& comp, const QString& name = QString(), double totLoan = 0,
                     double totLoanBal = 0, const QString& oldCode = QString());
    void addLoan(const QString& id, const QString& cust, const QString& comp, double bal = 100,
                 const QString& oldLoanCode = QString());
};
