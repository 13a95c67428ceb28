/*
 * Lets a user enter, load, save, print and delete one gold purchase with its item lines. The text
 * in the boxes and grid is the working copy: totals are read back from it, and a save builds its
 * GoldBuy from it. A user's edit in the grid reaches cellEdited, which tidies the value, renews
 * the line's estimate where needed and goes on to SumGoldLines and CalcPayAmount. Code that writes
 * to the grid blocks its signals, so it does not set off cellEdited. A loaded line carries its
 * stored sequence beside its visible number, which ties it to its database row.
 */
#include "backoffice/ui/FrmBuyGold.h"
#include "core/access.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "ui_FrmBuyGold.h"
#include "core/ui/cellcommit.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/lists_ui.h"
#include "core/ui/screenrules.h"
#include "reports/window/ui/frmPrinting.h"
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <cmath>

namespace {
// The grid's design headings, as its columns show them.
const char* const kHeaders[] = {QT_TRANSLATE_NOOP("FrmBuyGold", "No"), QT_TRANSLATE_NOOP("FrmBuyGold", "Gold Type"),
                                QT_TRANSLATE_NOOP("FrmBuyGold", "Item Type                    "), QT_TRANSLATE_NOOP("FrmBuyGold", "Qty"),
                                QT_TRANSLATE_NOOP("FrmBuyGold", "Unit Price"), QT_TRANSLATE_NOOP("FrmBuyGold", "Weight (GM)"),
                                QT_TRANSLATE_NOOP("FrmBuyGold", "Total Amt"), QT_TRANSLATE_NOOP("FrmBuyGold", "Confirmed Amt"),
                                QT_TRANSLATE_NOOP("FrmBuyGold", "Remarks                    ")};
// Kept on the ColNo item beside its text. setCell changes the text alone, so the stored sequence
// survives renumbering: when the first of three loaded lines is removed, the next one shows 1 but
// still carries its own sequence. A line not yet saved has no value here, and toInt reads that as
// 0.
constexpr int kStoredSeqRole = Qt::UserRole + 1;

// The Gold Type column picks from the gold type list.
class GoldTypeDelegate : public QStyledItemDelegate {
public:
    GoldTypeDelegate(const FrmBuyGold* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}
    // The types are fetched from the form each time an editor opens. The blank entry in front lets
    // a chosen type be taken off again.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItem(QString());
        box->addItems(form_->goldTypes());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // findText gives -1 for text that is not in the list, and qMax turns that into 0, the
        // blank entry.
        box->setCurrentIndex(qMax(0, box->findText(index.data().toString())));
    }
    // Writing to the model fires cellChanged just as typed text does, so a picked type also passes
    // through cellEdited.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    // Borrowed, not owned. The delegate is a child of the form's own table and goes away with it.
    const FrmBuyGold* form_;
};

// The column number indexes kHeaders, so the headings must stay in the order of FrmBuyGold::Col.
// The padding spaces belong to the text that tr looks up, so they come off only after translation.
QString header(int col) { return FrmBuyGold::tr(kHeaders[col]).trimmed(); }
// The C locale keeps AM and PM in English whatever the language of the screen: 14:05 is written as
// 02:05 PM.
QString typedTime(const QDateTime& d) { return QLocale::c().toString(d, QStringLiteral("dd-MM-yyyy hh:mm AP")); }
// Two shown two-decimal amounts multiplied, to two decimals.
Money product(Money a, Money b)
{
    // The raw values count ten-thousandths, so dividing by 10000 brings the product back to that
    // scale, and two-decimal inputs lose nothing by it. 10.05 x 1.50 is 100500 * 15000 / 10000 =
    // 150750, or 15.075, which rounds to 15.08. The 128-bit type keeps the product from
    // overflowing before the division.
    const __int128 p = __int128(a.raw()) * b.raw() / 10000;
    return Money::fromRaw(int64_t(p)).roundHalfAway(2);
}
// Blank or unreadable text counts as zero, so half-filled lines can be summed and saved without a
// special case.
Money amountOf(const QString& text) { return Money::parse(text).value_or(Money()); }
}

FrmBuyGold::FrmBuyGold(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FrmBuyGold>())
{
    ui->setupUi(this);
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked for
    // again, so the user leaves through CancelCmd or the Escape key.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    CustLbl = ui->CustLbl;
    Label20 = ui->Label20;
    Label24 = ui->Label24;
    Label2 = ui->Label2;
    Label1 = ui->Label1;
    Label13 = ui->Label13;
    Label5 = ui->Label5;
    Label3 = ui->Label3;
    Label8 = ui->Label8;
    Label9 = ui->Label9;
    Label4 = ui->Label4;
    LoanID = ui->LoanID;
    TrxDate = ui->TrxDate;
    CustID = ui->CustID;
    CustName = ui->CustName;
    UserID = ui->UserID;
    TotEstAmt = ui->TotEstAmt;
    TotAmt = ui->TotAmt;
    OtherAmt = ui->OtherAmt;
    PayAmt = ui->PayAmt;
    Remarks = ui->Remarks;
    CompCode = ui->CompCode;
    CalSearch = ui->CalSearch;
    SaveCmd = ui->SaveCmd;
    CmdClear = ui->CmdClear;
    CmdPrint = ui->CmdPrint;
    CmdDelete = ui->CmdDelete;
    CancelCmd = ui->CancelCmd;
    Vsd2 = ui->Vsd2;
    LimitLength(Remarks, 100);
    Vsd2->horizontalHeader()->setSectionResizeMode(ColDesc, QHeaderView::Stretch);
    // The table does not take ownership of a delegate, so the table is given as its parent to have
    // it deleted.
    Vsd2->setItemDelegateForColumn(ColGold, new GoldTypeDelegate(this, Vsd2));
    Vsd2->installEventFilter(this);

    EnterMovesOn(TrxDate);
    EnterMovesOn(OtherAmt);
    // An empty date may be left, since SaveCmd_Click asks for it later. A readable one in range is
    // rewritten in the fixed form; otherwise the focus goes back to the box.
    OnLeave(TrxDate, [this] {
        const QString t = TrxDate->text().trimmed();
        if (t.isEmpty()) return;
        if (const auto d = ParseDateTime(t); d && IsTypedDateInRange(d->date())) TrxDate->setText(typedTime(*d));
        else {
            MsgBox(tr("Invalid Date"), MsgCritical, ActionTitle);
            TrxDate->setFocus();
        }
    });
    // The pay amount is worked out anew only after the text has parsed, so a bad entry leaves the
    // old PayAmt standing while the focus returns here.
    OnLeave(OtherAmt, [this] {
        const QString t = OtherAmt->text().trimmed();
        if (t.isEmpty()) return;
        if (const auto m = Money::parse(t)) {
            OtherAmt->setText(m->toDisplay());
            CalcPayAmount();
        } else {
            MsgBox(tr("Invalid Amount"), MsgCritical, windowTitle());
            OtherAmt->setFocus();
        }
    });
    OtherAmt->installEventFilter(this);
    // activated fires only when the user picks an entry, so setting the company from code does not
    // start the access check.
    connect(CompCode, &QComboBox::activated, this, [this] { CheckCompanyAccess(CompCode); });
    connect(CalSearch, &QPushButton::clicked, this, [this] { PickDateInto(TrxDate); });
    // cellChanged fires for changes made by code as well as by the user, which is why the methods
    // below write under a QSignalBlocker.
    connect(Vsd2, &QTableWidget::cellChanged, this, &FrmBuyGold::cellEdited);
    connect(SaveCmd, &QPushButton::clicked, this, &FrmBuyGold::SaveCmd_Click);
    connect(CmdClear, &QPushButton::clicked, this, &FrmBuyGold::ClearGoldBuyForm);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmBuyGold::CmdPrint_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &FrmBuyGold::DeleteGoldBuy);
    connect(CancelCmd, &QPushButton::clicked, this, &QDialog::reject);

    // The Chinese caption names the company as well.
    if (ChineseLanguage) setWindowTitle(tr("Buy Gold") + QStringLiteral(" - ") + CurrentCompDesc);
    if (!UserMayDeleteRecords()) CmdDelete->setEnabled(false);
    LoadGoldTypeCodes();
    // This must come before the handed-over numbers are taken, because it empties LoanID and
    // CustID.
    ClearGoldBuyForm();
    if (!HandOverLoanID.isEmpty()) {
        LoanID->setText(HandOverLoanID);
        // The hand-over text is shared between screens, so it is emptied once taken; otherwise the
        // next opening would load the same record again.
        HandOverLoanID.clear();
        LoadGoldBuy();
    }
    if (!HandOverCustID.isEmpty()) {
        CustID->setText(HandOverCustID);
        HandOverCustID.clear();
        // The name is for display only, so a failed lookup leaves it blank without a message and
        // the customer number stays.
        try {
            CustName->setText(QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID = ?"), {CustID->text()}));
        } catch (const DbError&) {
            CustName->clear();
        }
    }
    FocusFirstBoxOnOpen(this);
}

// Defined here because unique_ptr needs the complete Ui::FrmBuyGold to delete it, and the header
// only declares that type.
FrmBuyGold::~FrmBuyGold() = default;

void FrmBuyGold::LoadGoldTypeCodes()
{
    goldTypes_.clear();
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT GoldID FROM GoldTypeMast ORDER BY GoldID"));
        for (int i = 0; i < rs.rowCount(); ++i) goldTypes_ << rs.text(i, 0);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading the record\n") + e.text(), MsgCritical, windowTitle());
    }
}

// Brings the screen back to a new purchase: boxes empty, one blank line ready for typing, the
// current user and the login company set. The company list is read again each time, so this also
// serves as its first fill from the constructor.
void FrmBuyGold::ClearGoldBuyForm()
{
    for (QLineEdit* e : {TrxDate, LoanID, CustID, CustName, TotEstAmt, TotAmt, OtherAmt, PayAmt}) e->clear();
    UserID->setText(CurrentUserID);
    Remarks->clear();
    {
        QSignalBlocker block(Vsd2);
        Vsd2->setRowCount(0);
    }
    AddGoldLine();
    QSignalBlocker block(CompCode);
    CompCode->clear();
    try {
        CompCode->addItems(ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompCode"), true));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading the record\n") + e.text(), MsgCritical, windowTitle());
    }
    CompCode->setEnabled(UserMayChooseCompany());
    CompCode->setCurrentIndex(CompCode->findText(CurrentCompCode));
}

// A table cell may have no item at all; that reads as empty text here, so callers need no null
// check.
QString FrmBuyGold::cell(int row, int col) const
{
    const QTableWidgetItem* i = Vsd2->item(row, col);
    return i ? i->text().trimmed() : QString();
}

// The way for code to write a cell: it creates the item if there is none and blocks the table's
// signals, without which each write would run cellEdited again.
void FrmBuyGold::setCell(int row, int col, const QString& text)
{
    QSignalBlocker block(Vsd2);
    QTableWidgetItem* i = Vsd2->item(row, col);
    if (!i) {
        i = new QTableWidgetItem;
        // The line number and the estimate are computed, so they are locked against typing. The
        // flag is set once, when the item is made, and later writes keep it.
        if (col == ColNo || col == ColEst) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
        Vsd2->setItem(row, col, i);
    }
    i->setText(text);
}

void FrmBuyGold::AddGoldLine()
{
    const int r = Vsd2->rowCount();
    {
        QSignalBlocker block(Vsd2);
        Vsd2->insertRow(r);
    }
    // insertRow leaves the cells without items. Filling every column gives each an item with the
    // right flags, and SaveGoldBuy relies on the ColNo item being there.
    for (int c = 0; c < ColCount; ++c) setCell(r, c, c == ColNo ? QString::number(r + 1) : QString());
    Vsd2->setCurrentCell(r, ColGold);
}

// Fills the screen from the record named in LoanID. Nothing on the screen is changed until the
// read has succeeded and found a record, so a failure leaves the earlier contents in place.
bool FrmBuyGold::LoadGoldBuy()
{
    const GoldBuyLoad l = ::LoadGoldBuy(LoanID->text().trimmed());
    if (!l.ok) {
        MsgBox(QStringLiteral("an error occur during reading the record\n") + l.error, MsgCritical, windowTitle());
        return false;
    }
    if (!l.found) {
        MsgBox(tr("Record not found"), MsgCritical, windowTitle());
        return false;
    }
    const GoldBuy& b = l.buy;
    // A missing date, or one from before the year 2000, is passed on as an empty value instead of
    // being shown.
    TrxDate->setText(FormatDate(b.TrxDate.isValid() && b.TrxDate.date().year() >= 2000 ? QVariant(b.TrxDate) : QVariant()));
    {
        QSignalBlocker block(CompCode);
        CompCode->setCurrentIndex(CompCode->findText(b.CompCode));
    }
    CustID->setText(b.CustID);
    UserID->setText(b.UserID);
    TotEstAmt->setText(b.TotEstAmt.toDisplay());
    TotAmt->setText(b.TotAmt.toDisplay());
    OtherAmt->setText(b.OtherAmt.toDisplay());
    PayAmt->setText(b.PayAmt.toDisplay());
    Remarks->setPlainText(b.Remarks);
    LoadGoldBuyLines(b.lines);
    return true;
}

// Replaces the grid's rows, both after a load and after a save. With no lines it returns before
// SumGoldLines, so the totals already in the boxes stay as they are.
void FrmBuyGold::LoadGoldBuyLines(const QList<GoldLine>& lines)
{
    {
        QSignalBlocker block(Vsd2);
        Vsd2->setRowCount(0);
    }
    if (lines.isEmpty()) return;
    for (const GoldLine& g : lines) {
        AddGoldLine();
        const int r = Vsd2->rowCount() - 1;
        // One text for each column, in the order of Col; the loop below uses the column number as
        // the index.
        const QStringList cells = {QString::number(r + 1), g.GoldID, g.GoldDesc, QString::number(g.Qty), g.UnitPrice.toDisplay(),
                                   g.Weight.toDisplay(), g.TotalAmt.toDisplay(), g.LoanAmt.toDisplay(), g.Remarks};
        for (int c = 0; c < ColCount; ++c) setCell(r, c, cells.at(c));
        // Set after the texts, on the item that AddGoldLine created, so that a later save can tell
        // this stored line from a new one.
        Vsd2->item(r, ColNo)->setData(kStoredSeqRole, g.storedSeq);
    }
    SumGoldLines();
}

// Tidies a number the user has typed and passes its effect on. An unreadable value is emptied and
// reported, but the method still runs on, so the totals follow the emptied cell.
void FrmBuyGold::cellEdited(int row, int col)
{
    if (col == ColQty || col == ColPrice || col == ColWeight || col == ColBuy) {
        const auto m = Money::parse(cell(row, col));
        if (!m) {
            setCell(row, col, QString());
            MsgBox(tr("Invalid %1").arg(header(col)), MsgCritical, ActionTitle);
        } else {
            // Quantities become whole numbers and the others get two decimals, halves rounding
            // away from zero: 2.5 pieces become 3 and a weight of 12.345 becomes 12.35.
            setCell(row, col, col == ColQty ? QString::number(std::llround(m->roundHalfAway(0).toDouble())) : m->roundHalfAway(2).toDisplay());
        }
    }
    // A confirmed amount changes only the totals. A price or weight also changes the line's
    // estimate, so that has to be computed before the lines are summed.
    if (col == ColBuy) SumGoldLines();
    if (col == ColPrice || col == ColWeight) {
        CalcLineEstimate(row);
        SumGoldLines();
    }
}

// The estimate is unit price times weight; the quantity takes no part. With price 250.00 and
// weight 3.75 it is 937.50, and with either one blank it is 0.00.
void FrmBuyGold::CalcLineEstimate(int row)
{
    const QString price = cell(row, ColPrice), weight = cell(row, ColWeight);
    setCell(row, ColEst, !price.isEmpty() && !weight.isEmpty() ? product(amountOf(price), amountOf(weight)).toDisplay() : QStringLiteral("0.00"));
    // The confirmed amount belonged to the old price or weight, so it goes back to zero and has to
    // be entered again.
    setCell(row, ColBuy, QStringLiteral("0.00"));
}

// Renumbers the rows and adds up both amount columns from the cell texts. It has to run after a
// row is removed as well as after an amount changes, or numbers and totals go stale.
void FrmBuyGold::SumGoldLines()
{
    Money est, buy;
    for (int r = 0; r < Vsd2->rowCount(); ++r) {
        setCell(r, ColNo, QString::number(r + 1));
        est += amountOf(cell(r, ColEst));
        buy += amountOf(cell(r, ColBuy));
    }
    TotEstAmt->setText(est.toDisplay());
    TotAmt->setText(buy.toDisplay());
    CalcPayAmount();
}

// The pay amount is the confirmed total less the other amount: lines of 500.00 and 250.00 with
// 50.00 in OtherAmt give 700.00. Blank boxes are filled with 0.00 first, and if either text does
// not parse PayAmt keeps its value.
void FrmBuyGold::CalcPayAmount()
{
    if (TotAmt->text().trimmed().isEmpty()) TotAmt->setText(QStringLiteral("0.00"));
    if (OtherAmt->text().trimmed().isEmpty()) OtherAmt->setText(QStringLiteral("0.00"));
    const auto tot = Money::parse(TotAmt->text().trimmed()), other = Money::parse(OtherAmt->text().trimmed());
    if (tot && other) PayAmt->setText((*tot - *other).toDisplay());
}

bool FrmBuyGold::eventFilter(QObject* o, QEvent* e)
{
    if (o == OtherAmt && e->type() == QEvent::FocusIn) SelectAllText(OtherAmt);
    if (o == Vsd2 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const int r = Vsd2->currentRow();
        // On an empty grid the current row is -1 and so is rowCount() - 1, so the Down key also
        // adds the first line there.
        if (key == Qt::Key_Down && r >= Vsd2->rowCount() - 1) {
            AddGoldLine();
            return true;
        }
        if (key == Qt::Key_Delete && r >= 0 && r < Vsd2->rowCount()) {
            // A line without a gold type goes at once; one with a type needs a yes. Returning true
            // after a no keeps the key from reaching the table.
            if (!cell(r, ColGold).isEmpty()
                && MsgBox(tr("Confirm to remove %1 ?").arg(cell(r, ColDesc)), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes)
                return true;
            {
                QSignalBlocker block(Vsd2);
                Vsd2->removeRow(r);
            }
            SumGoldLines();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmBuyGold::SaveCmd_Click()
{
    // Text still in an open cell editor is not in the grid yet, so it is committed before anything
    // is checked or read.
    if (!CommitCellEditor(Vsd2)) return;
    auto refuse = [this](const QString& text) {
        MsgBox(text, MsgCritical, windowTitle());
        return;
    };
    if (TrxDate->text().trimmed().isEmpty()) return refuse(tr("Date is require"));
    if (CustID->text().trimmed().isEmpty()) return refuse(tr("Customer ID is require"));
    if (PayAmt->text().trimmed().isEmpty()) return refuse(tr("Pay Amount is require"));
    // Only the first line is tested for a gold type here.
    if (Vsd2->rowCount() == 0 || cell(0, ColGold).isEmpty()) return refuse(tr("Gold Detail is require"));
    // A company the user may not use is refused, not only warned about.
    if (!CheckCompanyAccess(CompCode)) return;
    if (MsgBox(tr("Confirm to save record?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    if (SaveGoldBuy()) MsgBox(tr("Record Saved"), MsgInformation, windowTitle());
}

// Gathers the record from the screen and hands it to ::SaveGoldBuy. The result brings back the
// LoanID, which is put in its box so that the next save, print or delete works on the same record.
bool FrmBuyGold::SaveGoldBuy()
{
    GoldBuy b;
    b.LoanID = LoanID->text().trimmed();
    b.CompCode = CompCode->currentText();
    b.CustID = CustID->text().trimmed();
    b.UserID = UserID->text().trimmed();
    b.TrxDate = ParseDateTime(TrxDate->text().trimmed()).value_or(QDateTime());
    b.TotEstAmt = amountOf(TotEstAmt->text().trimmed());
    b.TotAmt = amountOf(TotAmt->text().trimmed());
    b.OtherAmt = amountOf(OtherAmt->text().trimmed());
    b.PayAmt = amountOf(PayAmt->text().trimmed());
    b.Remarks = Remarks->toPlainText();
    for (int r = 0; r < Vsd2->rowCount(); ++r) {
        GoldLine l;
        // 0 marks a line that has no stored row yet.
        l.storedSeq = Vsd2->item(r, ColNo)->data(kStoredSeqRole).toInt();
        l.GoldID = cell(r, ColGold);
        l.GoldDesc = cell(r, ColDesc);
        l.Qty = std::llround(amountOf(cell(r, ColQty)).toDouble());
        l.UnitPrice = amountOf(cell(r, ColPrice));
        l.Weight = amountOf(cell(r, ColWeight));
        l.TotalAmt = amountOf(cell(r, ColEst));
        l.LoanAmt = amountOf(cell(r, ColBuy));
        l.Remarks = cell(r, ColRemark);
        b.lines << l;
    }
    const GoldBuySave s = ::SaveGoldBuy(b);
    if (!s.ok) {
        MsgBox(QStringLiteral("an error occur during saving the record\n") + s.error, MsgCritical, windowTitle());
        return false;
    }
    DataChanged = true;
    LoanID->setText(s.LoanID);
    // The lines now stand as written: reload them so each knows its stored row.
    const GoldBuyLoad l = ::LoadGoldBuy(s.LoanID);
    // Reloading through LoadGoldBuyLines also sums the lines again, so the boxes agree with the
    // stored lines.
    if (l.ok && l.found) LoadGoldBuyLines(l.buy.lines);
    return true;
}

void FrmBuyGold::DeleteGoldBuy()
{
    // The button is already disabled for such users; the test here holds however the method is
    // called.
    if (!UserMayDeleteRecords()) return;
    if (MsgBox(tr("Confirm to Delete Buy Gold Record ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes)
        return;
    const QString id = LoanID->text().trimmed();
    // Without a LoanID the database is not asked. The result is made up as a run that went well
    // but found nothing, so the not-found message below covers this case too.
    const GoldBuyDelete d = id.isEmpty() ? GoldBuyDelete{true, false, false, {}} : ::DeleteGoldBuy(id);
    if (!d.ok) {
        MsgBox(QStringLiteral("an error occur during deleting the record\n") + d.error, MsgCritical, windowTitle());
        return;
    }
    if (!d.found) {
        MsgBox(tr("Record not found"), MsgCritical, windowTitle());
        return;
    }
    if (d.sold) {
        MsgBox(tr("Gold of this record has been sold, cannot delete"), MsgCritical, windowTitle());
        return;
    }
    MsgBox(tr("Buy Gold Record Deleted"), MsgInformation, windowTitle());
    ClearGoldBuyForm();
    DataChanged = true;
}

// Only the number is handed on, so entries on the screen that are not saved yet are not passed to
// the printing. Without a number nothing happens.
void FrmBuyGold::CmdPrint_Click()
{
    const QString id = LoanID->text().trimmed();
    if (id.isEmpty()) return;
    OpenDocumentPrinting(this, QStringLiteral("gold"), id);
}
