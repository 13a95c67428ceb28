/*
 * Fills a grid with due rows up to a date or with the records of a bank file, lets the user adjust
 * pay date, amount and status, and posts the ticked rows as one batch. Both sources end in
 * fillRows, and SSCommand1_Click reads the cells back, so the grid itself is the working copy.
 * While code writes cells, filling_ mutes cellChanged. Posting disables its own button until
 * CmdClear_Click, and the results go back into the grid by row number. Double-clicks pass IDs to
 * other forms through globals that are set just before the form opens.
 */
#include "batchpay/ui/PaymentReaderfrm.h"
#include "batchpay/bankfiles.h"
#include "batchpay/batchpost.h"
#include "core/datecheck.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/ui/cellcommit.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/lists_ui.h"
#include "core/ui/menuactions.h"
#include "core/ui/screenrules.h"
#include "ui_PaymentReaderfrm.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QStyledItemDelegate>

namespace {
// Used by paintRow: yellow for a plain row, pink once it has a PayID, blue when its message is
// anything but kBatchPaymentDone.
const QColor kYellow(255, 255, 192), kPink(255, 192, 192), kBlue(192, 192, 255);
// cellChanged compares new text with this value and falls back to it, so code that writes a date
// or amount cell must set it together with the text.
constexpr int kAccepted = Qt::UserRole + 1; // the cell's last accepted text

// The Status column: pick a loan group or type another text.
class ReaderStatusDelegate : public QStyledItemDelegate {
public:
    ReaderStatusDelegate(QStringList choices, QObject* parent) : QStyledItemDelegate(parent), choices_(std::move(choices)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(choices_);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The cast relies on createEditor handing out nothing but a QComboBox. On an editable box
        // setCurrentText also shows text that is not in the list, so a status typed earlier comes
        // back when the cell is edited again.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Stores the text and not the list index, so a typed status and a picked group reach the
        // posting in the same form. The cellChanged signal this raises is ignored for the Status
        // column.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
private:
    QStringList choices_;
};

// Pads on the right and does not cut: "No" with width 8 gets six spaces, while a heading longer
// than its width stays whole.
QString headerText(const char* text, int width) { return QString::fromLatin1(text).leftJustified(width); }
}

PaymentReaderfrm::PaymentReaderfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::PaymentReaderfrm>())
{
    ui->setupUi(this);
    // With CustomizeWindowHint only the hints listed here apply, so the title bar has no close
    // button; Command1 closes the dialog through reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    chooseFile = [](QWidget* w, const QString& title) { return QFileDialog::getOpenFileName(w, title); };
    QTableWidget* g = ui->vsd;
    g->setColumnCount(ColCount);
    // The headings, the widths below and the texts in fillRows are matched to the Col enum by
    // position alone. A new column has to be inserted at the same place in all of them.
    const char* heads[] = {"No", "Loan ID", "Company", "Loan Date", "Customer Name", "Loan Amt", "Repayment", "Loan Balance", "Sch",
                           "Due Date", "Pay Date", "Payment", "Pay", "Status", "PayID", "Error Message", "PaySeqNo", "Ref No",
                           "Remarks", "Record Key"};
    const int widths[] = {8, 25, 10, 14, 20, 14, 19, 13, 9, 14, 14, 16, 6, 27, 23, 14, 8, 20, 20, 20};
    QStringList labels;
    for (int c = 0; c < ColCount; ++c) labels << headerText(heads[c], widths[c]);
    g->setHorizontalHeaderLabels(labels);
    g->verticalHeader()->hide();
    // Hidden columns still carry data: SSCommand1_Click reads the sequence number, reference and
    // record key from them. fillRows shows Ref No and Remarks again when a row has a reference.
    g->setColumnHidden(ColSeqNo, true);
    g->setColumnHidden(ColRefNo, true);
    g->setColumnHidden(ColRemarks, true);
    g->setColumnHidden(ColRecordKey, true);
    // A double-click both starts an edit and reaches vsd_DblClick. They do not collide, because
    // the columns that vsd_DblClick acts on are made read-only in fillRows.
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    TabMovesFocus(this);
    connect(ui->CompCode, &QComboBox::activated, this, [this] { CompCode_Click(); });
    connect(ui->Command2, &QPushButton::clicked, this, [this] { PickDateInto(ui->DueDate); });
    connect(ui->CalSearchFr, &QPushButton::clicked, this, [this] { PickDateInto(ui->PDate); });
    connect(ui->CmdCheckAll, &QPushButton::clicked, this, [this] { SetAllTicks(true); });
    connect(ui->CmdUncheckAll, &QPushButton::clicked, this, [this] { SetAllTicks(false); });
    connect(ui->SSCommand2, &QPushButton::clicked, this, [this] { readClicked(false); });
    connect(ui->SSCommand4, &QPushButton::clicked, this, [this] { readClicked(true); });
    connect(ui->SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(ui->CmdClear, &QPushButton::clicked, this, [this] { CmdClear_Click(); });
    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BankFileCmd, &QPushButton::clicked, this, [this] { chooseBankFile(false); });
    connect(ui->JomPayCmd, &QPushButton::clicked, this, [this] { chooseBankFile(true); });
    connect(g, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { vsd_DblClick(r, c); });
    connect(g, &QTableWidget::cellChanged, this, [this](int r, int c) { cellChanged(r, c); });
    OnLeave(ui->DueDate, [this] {
        const QString t = ui->DueDate->text();
        // Two bare separators count as an empty date, so the user can leave the box without being
        // held there by the error message.
        if (t == QLatin1String("--")) return;
        const auto d = ParseTypedDate(t);
        if (!d) {
            MsgBox(QStringLiteral("Invalid Date"), MsgCritical, windowTitle());
            ui->DueDate->setFocus();
            return;
        }
        ui->DueDate->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
    });
    OnLeave(ui->PDate, [this] {
        const QString t = ui->PDate->text();
        if (t == QLatin1String("--")) return;
        const auto d = ParseTypedDate(t);
        if (!d) {
            MsgBox(QStringLiteral("Invalid date"), MsgCritical, windowTitle());
            ui->PDate->setFocus();
            return;
        }
        ui->PDate->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
    });
    connect(ui->SearchCmd1, &QPushButton::clicked, this, [this] {
        if (!ParseTypedDate(ui->PDate->text())) {
            MsgBox(QStringLiteral("Date is required"), MsgCritical, windowTitle());
            return;
        }
        MsgBox(QStringLiteral("Confirm to read from payment record ?"), MsgYesNo | MsgExclamation, windowTitle());
    });
    InitReaderScreen();
}

PaymentReaderfrm::~PaymentReaderfrm() = default;

QTableWidget* PaymentReaderfrm::grid() const { return ui->vsd; }

// Loan groups are read before the delegate is built, since the delegate keeps its own copy of the
// list. If that read fails the copy is empty, but a status can still be typed.
void PaymentReaderfrm::InitReaderScreen()
{
    try {
        loanGroups_ = LoanGroupChoices();
        ui->DueDate->setText(ServerToday().toString(QStringLiteral("dd-MM-yyyy")));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading payment detail") + QLatin1Char('\n') + e.text(), MsgCritical, windowTitle());
    }
    // A view does not take ownership of its delegate, so the grid is given as parent to have it
    // deleted along with the grid.
    ui->vsd->setItemDelegateForColumn(ColStatus, new ReaderStatusDelegate(loanGroups_, ui->vsd));
    FillListForUser(ui->CompCode, QStringLiteral("CompMast"), QStringLiteral("CompCode"), true);
    ui->Bank->addItems({QStringLiteral("Company"), QStringLiteral("Loan ID"), QStringLiteral("Due Date")});
    ui->Bank->setCurrentIndex(0);
}

// Sets the receipt flag from the picked company: true just when the stored value is "1", false for
// an empty choice. With Sys.ORYYMMDD set, or after a failed query, the flag keeps its earlier
// value.
void PaymentReaderfrm::CompCode_Click()
{
    if (Sys.ORYYMMDD) return;
    const QString comp = ui->CompCode->currentText();
    if (comp.isEmpty()) {
        receiptYearMonth_ = false;
        return;
    }
    try {
        receiptYearMonth_ = QueryValue(QStringLiteral("SELECT YarelReceiptNo FROM CompMast WHERE CompCode = ?"), {comp})
                            == QLatin1String("1");
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading payment detail") + QLatin1Char('\n') + e.text(), MsgCritical, windowTitle());
    }
}

// Runs before each load, so a load that fails leaves an empty grid and no skipped lines from the
// previous file.
void PaymentReaderfrm::resetGrid()
{
    filling_ = true;
    ui->vsd->setRowCount(0);
    filling_ = false;
    skipped_.clear();
    ui->SkippedLines->clear();
    ui->SkippedLines->setVisible(false);
}

void PaymentReaderfrm::showSkipped()
{
    ui->SkippedLines->clear();
    for (const BankFileSkip& s : skipped_) ui->SkippedLines->addItem(BankFileSkipText(s));
    ui->SkippedLines->setVisible(!skipped_.isEmpty());
}

// Derives the colour from the PayID and message cells, so those must be written first. The message
// test comes last and wins: a row with a PayID and kBatchPaymentDone is pink, with another message
// blue. Columns outside Loan ID to PayID stay yellow.
void PaymentReaderfrm::paintRow(int row)
{
    QTableWidget* g = ui->vsd;
    const QString payId = g->item(row, ColPayID) ? g->item(row, ColPayID)->text() : QString();
    const QString msg = g->item(row, ColErrMsg) ? g->item(row, ColErrMsg)->text() : QString();
    QColor c = kYellow;
    if (!payId.isEmpty()) c = kPink;
    if (!msg.isEmpty() && msg != kBatchPaymentDone) c = kBlue;
    for (int col = 0; col < ColCount; ++col)
        if (QTableWidgetItem* it = g->item(row, col)) it->setBackground(col >= ColLoanID && col <= ColPayID ? c : kYellow);
}

// Rebuilds the grid from rows, whichever source they came from. filling_ stays set throughout
// because each setText, setData, setCheckState or setBackground on a placed item raises
// cellChanged.
void PaymentReaderfrm::fillRows(const QVector<BatchPayDueRow>& rows)
{
    QTableWidget* g = ui->vsd;
    filling_ = true;
    g->setUpdatesEnabled(false);
    g->setRowCount(int(rows.size()));
    auto cell = [](const QString& text, bool editable) {
        auto* it = new QTableWidgetItem(text);
        // Seeds the accepted text, so the first rejected edit can go back to the loaded value.
        it->setData(kAccepted, text);
        if (!editable) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        return it;
    };
    for (int r = 0; r < rows.size(); ++r) {
        const BatchPayDueRow& d = rows.at(r);
        // Same order as the Col enum. A schedule number of 0 is shown as blank, and the Pay column
        // gets no text because it holds a tick box.
        const QString texts[] = {QString::number(d.no), d.loanId, d.compCode, d.loanDate, d.custName, d.loanAmt.toDisplay(),
                                 d.repayment, d.loanBal.toDisplay(), d.schId ? QString::number(d.schId) : QString(), d.dueDate,
                                 d.payDate, d.amount.toDisplay(), QString(), d.status, d.payId, d.errMsg, d.seqNo, d.refNo,
                                 d.remarks, d.recordKey};
        for (int c = 0; c < ColCount; ++c)
            g->setItem(r, c, cell(texts[c], c == ColPayDate || c == ColPayment || c == ColStatus));
        QTableWidgetItem* tick = g->item(r, ColPay);
        // The tick box is toggled by clicking, so text editing stays off in this column.
        tick->setFlags((tick->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        // A bank record posted already cannot be ticked again.
        if (!d.recordKey.isEmpty() && !d.payId.isEmpty()) tick->setFlags(tick->flags() & ~Qt::ItemIsUserCheckable);
        tick->setCheckState(d.ticked ? Qt::Checked : Qt::Unchecked);
        paintRow(r);
    }
    // One row with a reference is enough to show both bank columns; due rows without any reference
    // keep them hidden.
    const bool bank = std::any_of(rows.begin(), rows.end(), [](const BatchPayDueRow& d) { return !d.refNo.isEmpty(); });
    g->setColumnHidden(ColRefNo, !bank);
    g->setColumnHidden(ColRemarks, !bank);
    g->setUpdatesEnabled(true);
    filling_ = false;
}

// Returns false after reporting the error itself, so callers just stop. An unreadable due date is
// passed on as a null QDate.
bool PaymentReaderfrm::LoadDueRows(bool readAll)
{
    BusyCursor busy;
    resetGrid();
    try {
        const auto until = ParseDate(ui->DueDate->text());
        // The leading :: is needed: inside the class the plain name finds this member, which hides
        // the free function that does the query.
        fillRows(::LoadDueRows(ui->CompCode->currentText(), until.value_or(QDate()), readAll));
        return true;
    } catch (const std::exception& e) {
        // The cursor is restored before the message box opens, so the user does not answer it
        // under a busy pointer.
        busy.restore();
        MsgBox(QStringLiteral("an error occur during reading payment detail") + QLatin1Char('\n') + ErrorText(e),
               MsgCritical, windowTitle());
        return false;
    }
}

// Shared by both read buttons, which differ only in readAll. The due date goes into the window
// title after a successful load, and later messages take their caption from that title.
void PaymentReaderfrm::readClicked(bool readAll)
{
    if (MsgBox(QStringLiteral("Comfirm to load cheque on due payment ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    if (!LoadDueRows(readAll)) return;
    const auto until = ParseDate(ui->DueDate->text());
    setWindowTitle(QStringLiteral("Payment Reader - ") + (until ? until->toString(QStringLiteral("dd-MM-yyyy")) : QString()));
    MsgBox(QStringLiteral("Complete reading"), MsgInformation, windowTitle());
}

// Skips rows whose tick box is not user-checkable, so bank records already posted keep their
// state. The signals raised here need no guard, since cellChanged ignores the Pay column.
void PaymentReaderfrm::SetAllTicks(bool on)
{
    for (int r = 0; r < ui->vsd->rowCount(); ++r)
        if (QTableWidgetItem* it = ui->vsd->item(r, ColPay); it && (it->flags() & Qt::ItemIsUserCheckable))
            it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Normalises an edited pay date or amount, or puts the last accepted text back. It runs only for
// user edits: filling_ filters out writes by code, and the comparison with kAccepted drops an edit
// that changed nothing.
void PaymentReaderfrm::cellChanged(int row, int col)
{
    if (filling_ || (col != ColPayDate && col != ColPayment)) return;
    QTableWidgetItem* it = ui->vsd->item(row, col);
    if (!it) return;
    const QString before = it->data(kAccepted).toString();
    const QString typed = it->text();
    if (typed == before) return;
    // Text and accepted value move together. Without the guard both calls would raise cellChanged
    // again from inside this handler.
    auto put = [&](const QString& text) {
        filling_ = true;
        it->setText(text);
        it->setData(kAccepted, text);
        filling_ = false;
    };
    if (col == ColPayDate) {
        const auto d = ParseTypedDate(typed);
        if (!d) {
            MsgBox(QStringLiteral("Invalid Date"), MsgCritical, windowTitle());
            put(before);
            return;
        }
        const QString text = d->toString(QStringLiteral("dd-MM-yyyy"));
        // Stored before the question, so the user sees the normalised date while answering; before
        // still holds the older text for the way back.
        put(text);
        // A Sunday or holiday is asked about; anything but Yes puts the earlier date back.
        if (CheckPaymentHoliday(text, true, true)) put(before);
        return;
    }
    const auto m = Money::parse(typed.trimmed());
    if (!m) {
        MsgBox(QStringLiteral("Invalid amount"), MsgCritical, windowTitle());
        put(before);
        return;
    }
    put(m->toDisplay());
}

// Collects the grid, has CheckBatchRows look at the whole batch, then posts. Nothing is posted
// while a row is refused or the check fails, and in both cases the button stays enabled for
// another try.
void PaymentReaderfrm::SSCommand1_Click()
{
    // Comes before any cell is read; a false result ends the run with the grid as it stands.
    if (!CommitCellEditor(ui->vsd)) return;
    if (MsgBox(QStringLiteral("Confirm to process payment ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    QTableWidget* g = ui->vsd;
    auto text = [g](int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); };
    // Takes every grid row, ticked or not, so that index r in rows and in outcomes is also grid
    // row r. Leaving out unticked rows here would write results beside the wrong loans.
    QVector<BatchPayPostRow> rows;
    for (int r = 0; r < g->rowCount(); ++r)
        rows.push_back({text(r, ColLoanID), text(r, ColPayDate), text(r, ColPayment),
                        g->item(r, ColPay) && g->item(r, ColPay)->checkState() == Qt::Checked, text(r, ColStatus),
                        text(r, ColSeqNo), text(r, ColRefNo), text(r, ColRecordKey)});
    try {
        if (const auto refused = CheckBatchRows(rows)) {
            MsgBox(*refused, MsgCritical, windowTitle());
            return;
        }
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading payment detail") + QLatin1Char('\n') + e.text(), MsgCritical, windowTitle());
        return;
    }
    // Disabled before the work starts and enabled again only by CmdClear_Click, which also empties
    // the grid, so a second click cannot post the same rows again.
    ui->SSCommand1->setEnabled(false);
    posted_ = true;
    BusyCursor busy;
    ui->ProgressBar1->setValue(0);
    ui->ProgressBar1->setVisible(true);
    QVector<BatchPayOutcome> outcomes;
    const BatchPaySummary sum = PostTickedRows(rows, ActionTitle.isEmpty() ? QStringLiteral("Payment Receipt") : ActionTitle, outcomes,
                                               [this](int done, int total) {
                                                   ui->ProgressBar1->setMaximum(total);
                                                   ui->ProgressBar1->setValue(done);
                                                   // Lets the progress bar repaint during the run. User
                                                   // input is held back, so no click or key can change
                                                   // the grid or start another action between two
                                                   // payments.
                                                   QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                               });
    filling_ = true;
    for (int r = 0; r < outcomes.size(); ++r) {
        // Rows that were not attempted keep the PayID and message they had, such as those of a
        // bank record posted earlier.
        if (!outcomes.at(r).attempted) continue;
        g->item(r, ColPayID)->setText(outcomes.at(r).payId);
        g->item(r, ColErrMsg)->setText(outcomes.at(r).message);
        paintRow(r);
    }
    filling_ = false;
    ui->ProgressBar1->setVisible(false);
    busy.restore();
    MsgBox(BatchProcessCompletedMessage(sum), MsgInformation, windowTitle());
}

// Starts a new round: empties the grid, the file boxes and the pay date, and enables the buttons
// that posting and file reading disabled. The company and the due date are kept.
void PaymentReaderfrm::CmdClear_Click()
{
    resetGrid();
    ui->FileName->clear();
    ui->TextFileName->clear();
    ui->PDate->clear();
    ui->SSCommand1->setEnabled(true);
    ui->SSCommand2->setEnabled(true);
    posted_ = false;
    setWindowTitle(QStringLiteral("Payment Reader"));
}

// Runs one bank file from choice to summary. An empty path, as from a cancelled dialog, ends it
// before anything changes. The file name is shown before the question, so refusing still leaves it
// in the boxes and title, with the grid untouched.
void PaymentReaderfrm::chooseBankFile(bool jomPay)
{
    const QString path = chooseFile ? chooseFile(this, jomPay ? QStringLiteral("Select JomPay File") : QStringLiteral("Select Bank Text File"))
                                    : QString();
    if (path.isEmpty()) return;
    // The whole path is kept; the boxes show it.
    ui->TextFileName->setMaxLength(32767);
    ui->FileName->setMaxLength(32767);
    // QLineEdit cuts text to its maximum length on setText, so the limits have to be raised before
    // this call.
    ui->TextFileName->setText(path);
    setWindowTitle(QStringLiteral("Payment Report Reader - ") + path);
    ui->FileName->setText(QFileInfo(path).fileName());
    if (MsgBox(jomPay ? QStringLiteral("Confirm to read bank JomPay report ?") : QStringLiteral("Confirm to read bank text report ?"),
               MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes)
        return;
    if (!readBankFile(path, jomPay)) return;
    // The lines passed over, the first of them in the message and all below the grid.
    QString skippedText;
    if (!skipped_.isEmpty()) {
        // Keeps the message box to a readable height. With 23 skipped lines it lists 20 and adds
        // "... and 3 more"; with exactly 20 there is no such line.
        constexpr int kListed = 20;
        skippedText = QStringLiteral("\n\nLines skipped: ") + QString::number(skipped_.size());
        for (int i = 0; i < skipped_.size() && i < kListed; ++i) skippedText += QLatin1Char('\n') + BankFileSkipText(skipped_.at(i));
        if (skipped_.size() > kListed)
            skippedText += QStringLiteral("\n... and %1 more, listed below the grid").arg(skipped_.size() - kListed);
    }
    if (ui->vsd->rowCount() == 0) {
        MsgBox(QStringLiteral("No record read from ") + QFileInfo(path).fileName() + skippedText, MsgExclamation, windowTitle());
        return;
    }
    MsgBox(QStringLiteral("Complete reading") + skippedText, MsgInformation, windowTitle());
    // Reached only when the file gave at least one row; the button stays off until CmdClear_Click.
    ui->SSCommand2->setEnabled(false);
}

// Replaces the grid with the file's records and returns true even if there are none; the caller
// tells that case by the row count. On BankFileError or DbError it shows the text and returns
// false with the grid empty.
bool PaymentReaderfrm::readBankFile(const QString& path, bool jomPay)
{
    BusyCursor busy;
    resetGrid();
    QString error;
    try {
        const QStringList lines = ReadBankFileLines(path);
        QVector<BankFileSkip> skipped;
        // The parser and BankRecordsToRows share one skip list, so lines dropped at either stage
        // are reported together.
        const auto records = jomPay ? ParseJomPayLines(lines, &skipped) : ParseBankTextLines(lines, &skipped);
        if (!records.isEmpty()) ui->PDate->setText(records.last().payDate.toString(QStringLiteral("dd-MM-yyyy")));
        const auto rows = BankRecordsToRows(QFileInfo(path).fileName(), records, &skipped);
        // Brings entries from both stages into file order. The sort is stable, so two entries for
        // the same line keep the order in which they were added.
        std::stable_sort(skipped.begin(), skipped.end(), [](const BankFileSkip& a, const BankFileSkip& b) { return a.line < b.line; });
        fillRows(rows);
        skipped_ = skipped;
        showSkipped();
        QTableWidget* g = ui->vsd;
        // Makes the last record current, which also scrolls the grid down to the end of the file's
        // rows.
        if (g->rowCount() > 0) g->setCurrentCell(g->rowCount() - 1, ColLoanID);
        return true;
    } catch (const BankFileError& e) {
        error = e.text;
    } catch (const DbError& e) {
        error = e.text();
    }
    busy.restore();
    MsgBox(QStringLiteral("an error occur during reading text file") + QLatin1Char('\n') + error, MsgCritical, windowTitle());
    return false;
}

// Acts by column: Loan ID, Customer Name and PayID open the matching form, Error Message shows its
// full text, and other columns do nothing here. A form that is not registered or an empty ID is
// passed over quietly.
void PaymentReaderfrm::vsd_DblClick(int row, int col)
{
    QTableWidget* g = ui->vsd;
    if (row < 0 || row >= g->rowCount()) return;
    const QString cellText = g->item(row, col) ? g->item(row, col)->text() : QString();
    const QString loan = g->item(row, ColLoanID) ? g->item(row, ColLoanID)->text() : QString();
    if (col == ColLoanID) {
        const MenuAction open = FindMenuAction(QStringLiteral("NewLoanFrm"));
        if (!open || loan.isEmpty()) return;
        // The opened form gets its mode and ID through these globals. They are set before open()
        // and cleared after it returns, so that a form opened later does not pick up this loan.
        HandOverText = QStringLiteral("Edit Loan");
        HandOverLoanID = loan;
        DataChanged = false;
        open();
        HandOverText.clear();
        HandOverLoanID.clear();
    } else if (col == ColCustName) {
        if (loan.size() <= 4) return;
        HandOverText = QStringLiteral("Edit Customer");
        // The customer ID is the loan ID without its last four characters: "AB12340001" gives
        // "AB1234". The length test above ensures that something is left.
        HandOverCustID = loan.left(loan.size() - 4);
        if (const MenuAction open = FindMenuAction(QStringLiteral("NewCustFrm"))) open();
        HandOverCustID.clear();
    } else if (col == ColPayID) {
        const MenuAction open = FindMenuAction(QStringLiteral("PaymentFrm"));
        if (!open || cellText.isEmpty()) return;
        HandOverText = QStringLiteral("Edit Payment");
        HandOverPayID = cellText;
        PaymentSaved = false;
        open();
        HandOverText.clear();
        HandOverPayID.clear();
    } else if (col == ColErrMsg) {
        if (cellText.isEmpty()) return;
        MsgBox(cellText, cellText == kBatchPaymentDone ? MsgInformation : MsgExclamation, windowTitle());
    }
}
