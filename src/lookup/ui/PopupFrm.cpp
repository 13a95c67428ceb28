/*
 * Lists the rows of a lookup mode page by page and hands back the key of the row the user picks.
 * Controls change the paging, the sort or the filter and then call BuildLookupQuery, which reads a
 * page into result_, binds it to the grid and lays the grid out. pickRow reads the key from that
 * same result_, so grid and result have to stay in step. loading_ silences the combo boxes while
 * they are filled, and turn_ carries a page turn into just one query.
 */
#include "lookup/ui/PopupFrm.h"
#include "ui_PopupFrm.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <utility>

PopupFrm::PopupFrm(const LookupRequest& request, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::PopupFrm>()), request_(request)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->PopUpDG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->PopUpDG->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->PopUpDG->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->PopUpDG->horizontalHeader()->setStretchLastSection(true);
    // The arrow keys move through the rows; Tab goes on to the other controls.
    ui->PopUpDG->setTabKeyNavigation(false);
    // Enter in the search box searches and Enter on a row picks it (eventFilter); anywhere
    // else it picks the current row, never turns a page.
    ui->SaveCmd->setDefault(true);
    ui->SearchString->installEventFilter(this);
    ui->PopUpDG->installEventFilter(this);
    // The optional controls start hidden and showControls brings back those the mode uses; for an
    // unknown mode they stay hidden.
    for (QWidget* w : {static_cast<QWidget*>(ui->Label1), static_cast<QWidget*>(ui->CompCode),
                       static_cast<QWidget*>(ui->iLimit), static_cast<QWidget*>(ui->Label7),
                       static_cast<QWidget*>(ui->Command2), static_cast<QWidget*>(ui->Command3),
                       static_cast<QWidget*>(ui->Label8), static_cast<QWidget*>(ui->SearchString),
                       static_cast<QWidget*>(ui->SearchCmd), static_cast<QWidget*>(ui->HideLoanChk)})
        w->setVisible(false);

    connect(ui->CompCode, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) BuildLookupQuery();
    });
    connect(ui->iLimit, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_) return;
        paging_.setLimit(ui->iLimit->currentText().toInt());
        // Without a company text only the limit is stored; the next query uses it.
        if (!ui->CompCode->currentText().isEmpty()) BuildLookupQuery();
    });
    connect(ui->Command2, &QPushButton::clicked, this, [this] {
        paging_.next();
        // Set just before the query, which takes it and resets it to Fresh.
        turn_ = LookupTurn::Next;
        BuildLookupQuery();
    });
    connect(ui->Command3, &QPushButton::clicked, this, [this] {
        if (!paging_.prev()) return;
        turn_ = LookupTurn::Prev;
        BuildLookupQuery();
    });
    connect(ui->SearchCmd, &QPushButton::clicked, this, &PopupFrm::BuildLookupQuery);
    // activated fires only for a choice by the user, so the refilling of this box in
    // LayoutLookupGrid does not start another query.
    connect(ui->SortOrder, &QComboBox::activated, this, &PopupFrm::BuildLookupQuery);
    connect(ui->HideLoanChk, &QCheckBox::clicked, this, &PopupFrm::BuildLookupQuery);
    connect(ui->PopUpDG, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickRow(row); });
    connect(ui->SaveCmd, &QPushButton::clicked, this, [this] { pickRow(ui->PopUpDG->currentRow()); });
    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

PopupFrm::~PopupFrm() = default;

bool PopupFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Enter on the numeric keypad carries KeypadModifier, which is masked out; with Shift,
        // Ctrl or Alt held the key takes its normal way.
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (enter && watched == ui->SearchString) {
            BuildLookupQuery();
            // Swallowing the key keeps it from the default button, which would pick the current
            // row instead of searching.
            return true;
        }
        if (enter && watched == ui->PopUpDG) {
            pickRow(ui->PopUpDG->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PopupFrm::load()
{
    loading_ = true;
    QStringList entries;
    try {
        entries = LookupCompanyEntries();
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during loading companies\n") + e.text(), MsgCritical, ActionTitle);
    }
    ui->CompCode->addItems(entries);
    ui->iLimit->setCurrentText(QStringLiteral("20"));
    // The handler of iLimit returns early while loading_ is set, so the limit has to be given to
    // paging_ directly.
    paging_.setLimit(20);
    // The login company is selected; its selection runs the first query.
    ui->CompCode->setCurrentIndex(entries.indexOf(CurrentCompCode));
    loading_ = false;
    // The selection above started nothing while loading_ was set; this call is the one first
    // query.
    BuildLookupQuery();
    // Set after the first query, so that rows found by it do not switch off the message for a
    // later empty result.
    noRows_ = true;
    setWindowTitle(ActionTitle + QStringLiteral(" Popup - ") + CurrentCompDesc);
}

void PopupFrm::showControls(const LookupMode& m)
{
    for (QWidget* w : {static_cast<QWidget*>(ui->iLimit), static_cast<QWidget*>(ui->Label7),
                       static_cast<QWidget*>(ui->Command2), static_cast<QWidget*>(ui->Command3),
                       static_cast<QWidget*>(ui->Label8)})
        w->setVisible(m.paged);
    ui->CompCode->setVisible(m.showCompany);
    ui->Label1->setVisible(m.showCompanyLabel);
    ui->SearchString->setVisible(m.showSearch);
    ui->SearchCmd->setVisible(m.showSearch);
    ui->HideLoanChk->setVisible(m.showHideLoan);
    ui->SortOrder->setVisible(m.showSort);
    ui->Label6->setVisible(m.showSort);
}

void PopupFrm::BuildLookupQuery()
{
    BusyCursor busy;
    ui->Label8->setText(paging_.label());
    const LookupMode* m = FindLookupMode(request_.mode);
    if (!m) return; // nothing can be listed
    showControls(*m);
    // A copy for each run: the caller's request keeps its own fields, and only the copy takes the
    // current state of the controls.
    LookupRequest r = request_;
    r.search = ui->SearchString->text();
    // Is -1 until the user chooses an order, as LayoutLookupGrid leaves the box without a
    // selection.
    r.sortIndex = ui->SortOrder->currentIndex();
    r.companyText = ui->CompCode->currentText();
    r.limit = paging_.limit;
    r.offset = paging_.offset;
    r.hideSettled = ui->HideLoanChk->isChecked();
    // Next and Prev turn from the page on screen; anything else reads the page afresh.
    const LookupTurn turn = std::exchange(turn_, LookupTurn::Fresh);
    result_ = RunLookupPage(r, page_, turn);
    if (!result_.ok) {
        // The normal cursor comes back before the message waits for an answer.
        busy.restore();
        MsgBox(result_.error, MsgCritical, ActionTitle);
    }
    // Also runs after an error, so that the grid shows the same result_ that pickRow reads.
    // Binding comes before the layout because heading labels apply only to columns that exist.
    BindLookupGrid();
    LayoutLookupGrid(*m);
}

void PopupFrm::BindLookupGrid()
{
    const LookupMode* m = FindLookupMode(request_.mode);
    const int rows = result_.rows.rowCount();
    // Every column of the mode, headings kept, whether or not the query found rows.
    const int cols = m ? int(m->columns.size()) : result_.visibleColumns;
    ui->PopUpDG->clearContents();
    ui->PopUpDG->setRowCount(rows);
    ui->PopUpDG->setColumnCount(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Columns are matched by position: column c of the result is shown under column c of
            // the mode.
            const LookupColumn& lc = m->columns.at(c);
            auto* item = new QTableWidgetItem(LookupCellText(lc, result_.rows.value(r, c)));
            if (lc.align == LookupAlign::Right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else if (lc.align == LookupAlign::Centre) item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item and deletes it when the cell is cleared or
            // replaced.
            ui->PopUpDG->setItem(r, c, item);
        }
    }
    if (rows > 0) {
        ui->PopUpDG->setVisible(true);
        // A current row from the start lets Enter or the pick button work without a click in the
        // grid.
        ui->PopUpDG->setCurrentCell(0, 0);
        ui->SaveCmd->setEnabled(true);
        noRows_ = false;
    } else {
        ui->SaveCmd->setEnabled(false);
        if (noRows_ && result_.ok)
            MsgBox(tr("No record(s) found"), MsgInformation,
                   ActionTitle);
    }
}

void PopupFrm::LayoutLookupGrid(const LookupMode& m)
{
    ui->GridCaption->setText(LookupCaption(m));
    ui->PopUpDG->setHorizontalHeaderLabels(LookupHeadings(m));
    sizeColumns();
    // The sort box is refilled only when the mode changes; doing it after each query would wipe
    // the user's choice.
    if (laidOutMode_ != m.key) {
        laidOutMode_ = m.key;
        ui->SortOrder->clear();
        for (const LookupSortEntry& s : m.sorts) ui->SortOrder->addItem(s.text);
        ui->SortOrder->setCurrentIndex(-1);
    }
}

// Each column as wide as its heading and its texts.
void PopupFrm::sizeColumns()
{
    ui->PopUpDG->resizeColumnsToContents();
}

bool PopupFrm::pickRow(int row)
{
    // currentRow() is -1 when no row is current, so Enter in an empty grid ends here and the
    // dialog stays open.
    if (row < 0 || row >= result_.rows.rowCount()) return false;
    // The first column of the result is the key handed to the caller, so each mode has to select
    // it first.
    pick(result_.rows.text(row, 0));
    return true;
}

void PopupFrm::pick(const QString& key)
{
    picked_ = key;
    accept();
}

// Runs the popup modally. picked_ is filled by pick() just before the dialog accepts, so a
// cancelled popup gives an empty text, which callers take as "nothing chosen".
QString PickFromLookup(QWidget* parent, const LookupRequest& request)
{
    PopupFrm f(request, parent);
    ShowModal(f);
    return f.picked();
}

QString PickFromLookup(QWidget* parent, const QString& mode)
{
    LookupRequest r;
    r.mode = mode;
    return PickFromLookup(parent, r);
}
