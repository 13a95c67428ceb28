#pragma once
// The mapping of the fixed link IDs to accounts of the accounting package's chart
// (LinkAccMast on the business connection, GLMast on AED).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

struct LinkIdDef {
    int seqNo;
    QString linkId;
    QString linkDesc;
};
// The 21 link IDs in SeqNo order.
const QList<LinkIdDef>& FixedLinkIds();

// The link IDs the saving screens test before they save (CheckAccountLinks lists).
inline const QString LoanLinkIdList = QStringLiteral("'HP','TL','MRTA','Stamp','Fire','Legal','Process','Misc'");
inline const QString ChargeDocLinkIdList = QStringLiteral("'ARINV','ARCN'");
inline const QString SupplierTransLinkIdList = QStringLiteral("'APINV','APCN'");

struct ChartAccount {
    QString accNo;
    QString description;
};
// GLMast ordered by AccNo. Throws DbError (also when AED is not open).
QList<ChartAccount> ReadChartOfAccounts();
// The drop-down list text: AccNo + "~" + Description + "|" for each account.
QString ChartListText(const QList<ChartAccount>& chart);
// A picked list entry "code~description": code before the first "~", the rest as the
// description. False (nothing set) when the text holds no "~".
bool SplitAccountPick(const QString& text, QString* code, QString* description);

struct LinkAccount {
    QString code;
    QString description;
};
// The stored accounts placed by SeqNo: element n-1 for SeqNo n (1..21); rows without a
// table row stay empty. Throws DbError.
QVector<LinkAccount> ReadLinkAccounts();
// Replaces the table with the 21 fixed link IDs and the given accounts (element n-1 for
// SeqNo n; missing elements are unmapped) in one transaction. False with the driver's
// description on failure (the table is unchanged).
bool SaveLinkAccounts(const QVector<LinkAccount>& accounts, QString* error);

// The account code mapped to a link ID; '' when the ID has no row. Throws DbError.
QString LinkAccountCode(const QString& linkId);

// The main window's "AutoCount Linked" entry: asks "Turn off AutoCount links ?" (titled
// with the main window's caption); Yes empties LinkAcc for the rest of the run (the AED
// connection stays open) and gives true.
bool TurnOffAccountLink(const QString& mainCaption);
