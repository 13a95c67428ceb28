#pragma once
// Gold bought from customers (GoldTransMast with its lines in LoanCollateral) and the sale
// of the lines.
#include "core/money.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct GoldLine {
    int storedSeq = 0;   // the line's SeqNo when it was loaded; 0 for a line added on screen
    QString GoldID, GoldDesc;
    qint64 Qty = 0;
    Money UnitPrice, Weight, TotalAmt, LoanAmt;
    QString Remarks;
    bool sold = false;   // loaded with a sold amount
};

struct GoldBuy {
    QString LoanID;   // empty: a new buy
    QString CompCode, CustID, UserID;
    QDateTime TrxDate;
    Money TotEstAmt, TotAmt, OtherAmt, PayAmt;
    QString Remarks;
    QList<GoldLine> lines;
};

struct GoldBuyLoad {
    bool ok = true;
    bool found = false;
    QString error;
    GoldBuy buy;
};
GoldBuyLoad LoadGoldBuy(const QString& loanId);

struct GoldBuySave {
    bool ok = false;
    QString error;
    QString LoanID;
};
// Writes the buy and its lines in one transaction; a new buy draws its number (company
// "#B" series) inside it. Lines are written in place: a loaded line keeps its row and its
// sale columns and only takes its new position; a line gone from the screen is deleted
// unless it is sold (then the save is refused); new lines are added after. A buy without a
// valid date is refused ("Invalid Date") before anything is written.
GoldBuySave SaveGoldBuy(const GoldBuy& b);

struct GoldBuyDelete {
    bool ok = false;
    bool found = false;
    bool sold = false;   // refused: a line of the buy is sold
    QString error;
};
// Deletes the buy and its lines in one transaction; a buy with a sold line is refused.
GoldBuyDelete DeleteGoldBuy(const QString& loanId);

// One line of the sale list.
struct GoldSaleLine {
    QString CompCode, LoanID;
    int SeqNo = 0;
    QDate BuyDate;
    QString GoldID, GoldDesc;
    qint64 Qty = 0;
    Money UnitPrice, Weight, TotalAmt, LoanAmt;
    QString Remarks;
    // Sale columns as listed, and as edited.
    std::optional<QDate> SoldDate;
    std::optional<Money> SoldAmt;
    QString SoldRemarks, SoldUserID;
};

struct GoldSaleList {
    bool ok = true;
    QString error;
    QList<GoldSaleLine> lines;
};
// The lines of the buys dated from the first day to the last (the whole last day), of one
// company or of "ALL" the companies the user may see, by buy number and line.
GoldSaleList ListGoldLinesForSale(const QDate& from, const QDate& to, const QString& compCode);

struct GoldSaleSave {
    bool ok = false;
    QString error;
    int written = 0;
};
// Writes the sale columns of the lines whose sale values changed from the listing, in one
// transaction; a changed line with a sold amount is stamped with the saving user, a line
// left as listed keeps its stored sale data and seller. A changed sale date outside the
// typed-date range refuses the whole save before anything is written.
GoldSaleSave SaveGoldSales(const QList<GoldSaleLine>& listed, const QList<GoldSaleLine>& edited);
