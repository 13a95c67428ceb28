#include "lookup/ui/PopupFrm.h"
#include "ui_PopupFrm.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <utility>

PopupFrm::PopupFrm(const LookupRequest& request, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PopupFrm>()), request_(request)
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui_->PopUpDG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->PopUpDG->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->PopUpDG->setSelectionMode(QAbstractItemView::SingleSelection);
    ui_->PopUpDG->horizontalHeader()->setStretchLastSection(true);
    // The arrow keys move through the rows; Tab goes on to the other controls.
    ui_->PopUpDG->setTabKeyNavigation(false);
    // Enter in the search box searches and Enter on a row picks it (eventFilter); anywhere
    // else it picks the current row, never turns a page.
    ui_->SaveCmd->setDefault(true);
    ui_->SearchString->installEventFilter(this);
    ui_->PopUpDG->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(ui_->Label1), static_cast<QWidget*>(ui_->CompCode),
                       static_cast<QWidget*>(ui_->iLimit), static_cast<QWidget*>(ui_->Label7),
                       static_cast<QWidget*>(ui_->Command2), static_cast<QWidget*>(ui_->Command3),
                       static_cast<QWidget*>(ui_->Label8), static_cast<QWidget*>(ui_->SearchString),
                       static_cast<QWidget*>(ui_->SearchCmd), static_cast<QWidget*>(ui_->HideLoanChk)})
        w->setVisible(false);

    connect(ui_->CompCode, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) BuildLookupQuery();
    });
    connect(ui_->iLimit, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_) return;
        paging_.setLimit(ui_->iLimit->currentText().toInt());
        if (!ui_->CompCode->currentText().isEmpty()) BuildLookupQuery();
    });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] {
        paging_.next();
        turn_ = LookupTurn::Next;
        BuildLookupQuery();
    });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] {
        if (!paging_.prev()) return;
        turn_ = LookupTurn::Prev;
        BuildLookupQuery();
    });
    connect(ui_->SearchCmd, &QPushButton::clicked, this, &PopupFrm::BuildLookupQuery);
    connect(ui_->SortOrder, &QComboBox::activated, this, &PopupFrm::BuildLookupQuery);
    connect(ui_->HideLoanChk, &QCheckBox::clicked, this, &PopupFrm::BuildLookupQuery);
    connect(ui_->PopUpDG, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pickRow(row); });
    connect(ui_->SaveCmd, &QPushButton::clicked, this, [this] { pickRow(ui_->PopUpDG->currentRow()); });
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

PopupFrm::~PopupFrm() = default;

bool PopupFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (enter && watched == ui_->SearchString) {
            BuildLookupQuery();
            return true;
        }
        if (enter && watched == ui_->PopUpDG) {
            pickRow(ui_->PopUpDG->currentRow());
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
    ui_->CompCode->addItems(entries);
    ui_->iLimit->setCurrentText(QStringLiteral("20"));
    paging_.setLimit(20);
    // The login company is selected; its selection runs the first query.
    ui_->CompCode->setCurrentIndex(entries.indexOf(CurrentCompCode));
    loading_ = false;
    BuildLookupQuery();
    noRows_ = true;
    setWindowTitle(ActionTitle + QStringLiteral(" Popup - ") + CurrentCompDesc);
}

void PopupFrm::showControls(const LookupMode& m)
{
    for (QWidget* w : {static_cast<QWidget*>(ui_->iLimit), static_cast<QWidget*>(ui_->Label7),
                       static_cast<QWidget*>(ui_->Command2), static_cast<QWidget*>(ui_->Command3),
                       static_cast<QWidget*>(ui_->Label8)})
        w->setVisible(m.paged);
    ui_->CompCode->setVisible(m.showCompany);
    ui_->Label1->setVisible(m.showCompanyLabel);
    ui_->SearchString->setVisible(m.showSearch);
    ui_->SearchCmd->setVisible(m.showSearch);
    ui_->HideLoanChk->setVisible(m.showHideLoan);
    ui_->SortOrder->setVisible(m.showSort);
    ui_->Label6->setVisible(m.showSort);
}

void PopupFrm::BuildLookupQuery()
{
    BusyCursor busy;
    ui_->Label8->setText(paging_.label());
    const LookupMode* m = FindLookupMode(request_.mode);
    if (!m) return; // nothing can be listed
    showControls(*m);
    LookupRequest r = request_;
    r.search = ui_->SearchString->text();
    r.sortIndex = ui_->SortOrder->currentIndex();
    r.companyText = ui_->CompCode->currentText();
    r.limit = paging_.limit;
    r.offset = paging_.offset;
    r.hideSettled = ui_->HideLoanChk->isChecked();
    // Next and Prev turn from the page on screen; anything else reads the page afresh.
    const LookupTurn turn = std::exchange(turn_, LookupTurn::Fresh);
    result_ = RunLookupPage(r, page_, turn);
    if (!result_.ok) {
        busy.restore();
        MsgBox(result_.error, MsgCritical, ActionTitle);
    }
    BindLookupGrid();
    LayoutLookupGrid(*m);
}

void PopupFrm::BindLookupGrid()
{
    const LookupMode* m = FindLookupMode(request_.mode);
    const int rows = result_.rows.rowCount();
    // Every column of the mode, headings kept, whether or not the query found rows.
    const int cols = m ? int(m->columns.size()) : result_.visibleColumns;
    ui_->PopUpDG->clearContents();
    ui_->PopUpDG->setRowCount(rows);
    ui_->PopUpDG->setColumnCount(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const LookupColumn& lc = m->columns.at(c);
            auto* item = new QTableWidgetItem(LookupCellText(lc, result_.rows.value(r, c)));
            if (lc.align == LookupAlign::Right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else if (lc.align == LookupAlign::Centre) item->setTextAlignment(Qt::AlignCenter);
            ui_->PopUpDG->setItem(r, c, item);
        }
    }
    if (rows > 0) {
        ui_->PopUpDG->setVisible(true);
        ui_->PopUpDG->setCurrentCell(0, 0);
        ui_->SaveCmd->setEnabled(true);
        noRows_ = false;
    } else {
        ui_->SaveCmd->setEnabled(false);
        if (noRows_ && result_.ok)
            MsgBox(tr("No record(s) found"), MsgInformation,
                   ActionTitle);
    }
}

void PopupFrm::LayoutLookupGrid(const LookupMode& m)
{
    ui_->GridCaption->setText(LookupCaption(m));
    ui_->PopUpDG->setHorizontalHeaderLabels(LookupHeadings(m));
    sizeColumns();
    if (laidOutMode_ != m.key) {
        laidOutMode_ = m.key;
        ui_->SortOrder->clear();
        for (const LookupSortEntry& s : m.sorts) ui_->SortOrder->addItem(s.text);
        ui_->SortOrder->setCurrentIndex(-1);
    }
}

// Each column as wide as its heading and its texts.
void PopupFrm::sizeColumns()
{
    ui_->PopUpDG->resizeColumnsToContents();
}

bool PopupFrm::pickRow(int row)
{
    if (row < 0 || row >= result_.rows.rowCount()) return false;
    pick(result_.rows.text(row, 0));
    return true;
}

void PopupFrm::pick(const QString& key)
{
    picked_ = key;
    accept();
}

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
