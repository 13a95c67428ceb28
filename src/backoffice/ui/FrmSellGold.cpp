/*
 * Lists the gold lines bought in a period and lets the user enter a sale date, amount and remark
 * for each. ListGoldLinesForSale fills both the grid and listed_, so row r and entry r are the
 * same line, and sorting or removing rows alone would break that. cellEdited tidies the typed
 * values. SaveCmd_Click applies the cells to a copy of listed_ and hands both lists to
 * SaveGoldSales, as the state before and after.
 */
#include "backoffice/ui/FrmSellGold.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "ui_FrmSellGold.h"
#include "core/ui/cellcommit.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/prompts.h"
#include "core/ui/screenrules.h"
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {
// An unset or invalid date becomes empty text. SaveCmd_Click uses the same function to tell
// whether a date cell was changed.
QString day(const std::optional<QDate>& d) { return d && d->isValid() ? d->toString(QStringLiteral("dd-MM-yyyy")) : QString(); }
}

FrmSellGold::FrmSellGold(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FrmSellGold>())
{
    ui->setupUi(this);
    CustLbl = ui->CustLbl;
    DateFromLbl = ui->DateFromLbl;
    DateToLbl = ui->DateToLbl;
    Label2 = ui->Label2;
    DateFrom = ui->DateFrom;
    DateTo = ui->DateTo;
    CompCode = ui->CompCode;
    CmdGo = ui->CmdGo;
    SaveCmd = ui->SaveCmd;
    CmdClear = ui->CmdClear;
    CancelCmd = ui->CancelCmd;
    Vsd2 = ui->Vsd2;
    // Column 6 holds GoldDesc, as filled in ListGoldLinesForSale; it takes the width left over.
    Vsd2->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);

    for (QLineEdit* box : {DateFrom, DateTo}) {
        EnterMovesOn(box);
        OnLeave(box, [this, box] {
            const QString t = box->text().trimmed();
            if (t.isEmpty()) return;
            if (const auto d = ParseTypedDate(t)) box->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
            else {
                MsgBox(tr("Invalid Date"), MsgCritical, windowTitle());
                box->setFocus();
            }
        });
    }
    connect(Vsd2, &QTableWidget::cellChanged, this, &FrmSellGold::cellEdited);
    connect(CmdGo, &QPushButton::clicked, this, &FrmSellGold::ListGoldLinesForSale);
    connect(SaveCmd, &QPushButton::clicked, this, &FrmSellGold::SaveCmd_Click);
    connect(CmdClear, &QPushButton::clicked, this, &FrmSellGold::ClearGoldSaleForm);
    connect(CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    try {
        // Only the companies the user may see.
        CompCode->addItems(ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompCode"), false, ListFill::WithAll));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, windowTitle());
    }
    CompCode->setCurrentIndex(CompCode->findText(QStringLiteral("ALL")));
    FocusFirstBoxOnOpen(this);
}

FrmSellGold::~FrmSellGold() = default;

// The rows and listed_ are emptied together, so a save after this finds nothing to save.
void FrmSellGold::ClearGoldSaleForm()
{
    DateFrom->clear();
    DateTo->clear();
    CompCode->setCurrentIndex(CompCode->findText(QStringLiteral("ALL")));
    Vsd2->setRowCount(0);
    listed_.clear();
}

void FrmSellGold::ListGoldLinesForSale()
{
    const auto from = ParseTypedDate(DateFrom->text());
    const auto to = ParseTypedDate(DateTo->text());
    if (!from) {
        MsgBox(tr("Date From is required"), MsgCritical, windowTitle());
        DateFrom->setFocus();
        return;
    }
    if (!to) {
        MsgBox(tr("Date To is required"), MsgCritical, windowTitle());
        DateTo->setFocus();
        return;
    }
    // Held to the end of the method, because each setItem would otherwise fire cellChanged and run
    // cellEdited on values that come from the database.
    QSignalBlocker block(Vsd2);
    Vsd2->setRowCount(0);
    // Emptied before the read, so a failed read leaves no lines of an earlier period to be saved.
    listed_.clear();
    const GoldSaleList l = ::ListGoldLinesForSale(*from, *to, CompCode->currentText());
    if (!l.ok) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + l.error, MsgCritical, windowTitle());
        return;
    }
    listed_ = l.lines;
    Vsd2->setRowCount(int(listed_.size()));
    for (int r = 0; r < listed_.size(); ++r) {
        const GoldSaleLine& g = listed_.at(r);
        const QStringList cells = {QString::number(r + 1), g.CompCode, g.LoanID, QString::number(g.SeqNo), day(g.BuyDate), g.GoldID,
                                   g.GoldDesc, QString::number(g.Qty), g.UnitPrice.toDisplay(), g.Weight.toDisplay(),
                                   g.TotalAmt.toDisplay(), g.LoanAmt.toDisplay(), g.Remarks, day(g.SoldDate),
                                   g.SoldAmt ? g.SoldAmt->toPlain() : QString(), g.SoldRemarks};
        for (int c = 0; c < ColCount; ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // The columns before ColSoldDate describe the purchase and are read-only; the three
            // sale columns stay open for typing.
            if (c < ColSoldDate) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            Vsd2->setItem(r, c, item);
        }
    }
}

// Rewrites a typed sale date or amount in its standard form. Unreadable text is emptied and
// reported, and an emptied cell is accepted, as it means no date or no amount.
void FrmSellGold::cellEdited(int row, int col)
{
    QTableWidgetItem* item = Vsd2->item(row, col);
    if (!item) return;
    const QString t = item->text().trimmed();
    if (t.isEmpty()) return;
    // The writes below would otherwise call this method again.
    QSignalBlocker block(Vsd2);
    if (col == ColSoldDate) {
        if (const auto d = ParseTypedDate(t)) item->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        else {
            item->setText(QString());
            MsgBox(tr("Invalid Date"), MsgCritical, windowTitle());
        }
    } else if (col == ColSoldAmt) {
        if (const auto m = Money::parse(t)) item->setText(m->toDisplay());
        else {
            item->setText(QString());
            MsgBox(tr("Invalid Amount"), MsgCritical, windowTitle());
        }
    }
}

void FrmSellGold::SaveCmd_Click()
{
    // Brings text still in an open cell editor into the grid before the cells are read.
    if (!CommitCellEditor(Vsd2)) return;
    if (listed_.isEmpty()) {
        QApplication::beep();
        MsgBox(tr("Nothing to save"), MsgExclamation, windowTitle());
        return;
    }
    if (MsgBox(tr("Confirm to save?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    // Changes go into a copy, so listed_ still holds the state before them when both are handed to
    // the save.
    QList<GoldSaleLine> edited = listed_;
    for (int r = 0; r < edited.size(); ++r) {
        GoldSaleLine& g = edited[r];
        auto cell = [&](int c) { return Vsd2->item(r, c) ? Vsd2->item(r, c)->text().trimmed() : QString(); };
        // A date or amount left as listed keeps its stored value (an old date shows empty).
        const QString date = cell(ColSoldDate);
        // Changed text replaces the stored date. A date the user has cleared becomes nullopt,
        // which takes it off the line.
        if (date != day(listed_.at(r).SoldDate)) g.SoldDate = date.isEmpty() ? std::nullopt : ParseTypedDate(date);
        const QString amt = cell(ColSoldAmt);
        const auto listedAmt = listed_.at(r).SoldAmt;
        // Values are compared, not texts, because listing writes an amount with toPlain and
        // editing with toDisplay. An amount typed again with the same value therefore counts as
        // unchanged.
        if (!(listedAmt && Money::parse(amt) == listedAmt)) g.SoldAmt = amt.isEmpty() ? std::nullopt : Money::parse(amt);
        g.SoldRemarks = cell(ColSoldRemark);
    }
    const GoldSaleSave s = SaveGoldSales(listed_, edited);
    if (!s.ok) {
        MsgBox(QStringLiteral("an error occur during saving record\n") + s.error, MsgOkOnly, QApplication::applicationName());
        return;
    }
    // The saved state becomes the new starting point, so a second save compares with what was just
    // written. After a failure listed_ stays as it was and the entries remain in the grid.
    listed_ = edited;
    MsgBox(tr("Sell Gold Saved"), MsgInformation, windowTitle());
}
