/*
 * Shows the link mapping as a grid with one row per fixed link ID and lets the user choose an
 * account for each. Opening reads the chart and then the stored mapping, and editing and saving
 * are enabled only if both reads succeed. A choice arrives in the account cell as
 * "code~description"; the cell-change handler splits it over two columns, and filling_ keeps
 * loading and splitting from being handled as edits. Changes stay in the grid until a confirmed
 * save. EnsureAccountLinks lets other screens demand that their links are mapped, opening this
 * form as often as needed.
 */
#include "acclink/ui/LinkAccSetupfrm.h"
#include "acclink/linkaccounts.h"
#include "core/ui/firstbox.h"
#include "core/db.h"
#include "core/lists.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "ui_LinkAccSetupfrm.h"
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {
// Columns 0 to 2 are filled from FixedLinkIds and are read-only; of the two here, only the account
// column can be edited.
constexpr int kAccountCol = 3;
constexpr int kDescCol = 4;

// The account column's drop-down: the whole chart, as "AccNo~Description".
class AccountListDelegate : public QStyledItemDelegate {
public:
    AccountListDelegate(const LinkAccSetupfrm* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        // The entries are asked from the form each time an editor opens, because the delegate is
        // created before LoadLinkAccounts has filled the list.
        box->addItems(form_->accountList());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        const QString code = index.data().toString();
        // The cell holds the bare code, so only the part of an entry before "~" is compared:
        // "300-000" selects "300-000~Trade Debtors".
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).section(QLatin1Char('~'), 0, 0) == code) box->setCurrentIndex(i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // The whole entry is written to the cell. That change fires cellChanged, and vsd_AfterEdit
        // then reduces it to the code. The index is -1 when the list is empty.
        if (box->currentIndex() >= 0) model->setData(index, box->currentText());
    }
private:
    // Not owned. The form also passes itself as the delegate's parent, so the delegate is deleted
    // along with it.
    const LinkAccSetupfrm* form_;
};
}

LinkAccSetupfrm::LinkAccSetupfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::LinkAccSetupfrm>())
{
    ui->setupUi(this);
    // With CustomizeWindowHint, only the listed decorations are requested: a title bar, but no
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    const QFontMetrics fm(ui->vsd->horizontalHeader()->font());
    // Each width is that of the caption plus the given number of blanks in the header font, and 12
    // pixels more. The description column is not sized here.
    const struct { const char* caption; int blanks; } heads[] = {{"No", 5}, {"Item", 8}, {"Item Description", 55}, {"Account Code", 7}};
    for (int c = 0; c < 4; ++c)
        ui->vsd->setColumnWidth(c, fm.horizontalAdvance(QString::fromLatin1(heads[c].caption) + QString(heads[c].blanks, QLatin1Char(' '))) + 12);
    ui->vsd->setItemDelegateForColumn(kAccountCol, new AccountListDelegate(this, this));
    ui->vsd->installEventFilter(this);
    // Connected before the first load, so filling the grid already calls the handler; filling_
    // makes it return at once.
    connect(ui->vsd, &QTableWidget::cellChanged, this, &LinkAccSetupfrm::vsd_AfterEdit);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &LinkAccSetupfrm::SaveCmd_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &LinkAccSetupfrm::ClearLinkAccounts);
    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);

    const bool loaded = LoadLinkAccounts();
    // After a failed load the grid may be blank or half filled, and saving it would replace the
    // stored mapping with that. Editing and saving therefore stay off.
    ui->vsd->setEditTriggers(loaded ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    ui->SaveCmd->setEnabled(loaded);
    FocusFirstBoxOnOpen(this);
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
LinkAccSetupfrm::~LinkAccSetupfrm() = default;

QTableWidget* LinkAccSetupfrm::vsd() const { return ui->vsd; }

void LinkAccSetupfrm::setCell(int row, int col, const QString& text, bool editable)
{
    // An existing item is reused, so a reload overwrites its text and flags. A new item belongs to
    // the grid once set.
    auto* item = ui->vsd->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        ui->vsd->setItem(row, col, item);
    }
    item->setFlags(editable ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable)
                            : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    item->setText(text);
}

bool LinkAccSetupfrm::LoadLinkAccounts()
{
    BusyCursor busy;
    filling_ = true;
    // Clears filling_ on every way out, the early return and the exception included.
    struct Done { bool& f; ~Done() { f = false; } } done{filling_};
    const auto& ids = FixedLinkIds();
    try {
        const QList<ChartAccount> chart = ReadChartOfAccounts();
        // Without accounts there is nothing to choose from, so loading stops before any row is
        // made.
        if (chart.isEmpty()) {
            busy.restore();
            MsgBox(QStringLiteral("GL Master Chart not fund at AutoCount database, setup aborted"), MsgCritical, windowTitle());
            return false;
        }
        accountList_ = ChartListText(chart).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        ui->vsd->setRowCount(ids.size());
        for (int r = 0; r < ids.size(); ++r) {
            setCell(r, 0, QString::number(ids.at(r).seqNo) + QLatin1Char(' '));
            setCell(r, 1, ids.at(r).linkId);
            setCell(r, 2, ids.at(r).linkDesc);
            // Blank until the stored mapping is read. If that read throws, the links are listed
            // without accounts.
            setCell(r, kAccountCol, QString(), true);
            setCell(r, kDescCol, QString());
        }
        const QVector<LinkAccount> stored = ReadLinkAccounts();
        for (int r = 0; r < stored.size() && r < ids.size(); ++r) {
            setCell(r, kAccountCol, stored.at(r).code, true);
            setCell(r, kDescCol, stored.at(r).description);
        }
        return true;
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(QStringLiteral("an error occur during reading Link Account table") + QLatin1Char('\n') + e.text(), MsgCritical,
               windowTitle());
        return false;
    }
}

bool LinkAccSetupfrm::SaveLinkAccounts()
{
    BusyCursor busy;
    QVector<LinkAccount> accounts;
    // Row r is saved as SeqNo r + 1, so the rows must stay in the order LoadLinkAccounts gave
    // them; sorting the grid would mix up the mapping.
    for (int r = 0; r < ui->vsd->rowCount(); ++r) {
        const auto* code = ui->vsd->item(r, kAccountCol);
        const auto* desc = ui->vsd->item(r, kDescCol);
        accounts.push_back({code ? code->text() : QString(), desc ? desc->text() : QString()});
    }
    QString err;
    // The leading :: selects the free function; without it the name would resolve to this member.
    if (::SaveLinkAccounts(accounts, &err)) return true;
    busy.restore();
    MsgBox(QStringLiteral("an error occur during reading Link Account table") + QLatin1Char('\n') + err, MsgCritical, windowTitle());
    return false;
}

void LinkAccSetupfrm::ClearLinkAccounts()
{
    for (int r = 0; r < ui->vsd->rowCount(); ++r) {
        // Editability follows the save button, so clearing does not make cells editable after a
        // failed load. The cellChanged signals do no harm, as an empty text has no "~" to split.
        setCell(r, kAccountCol, QString(), ui->SaveCmd->isEnabled());
        setCell(r, kDescCol, QString());
    }
}

void LinkAccSetupfrm::SaveCmd_Click()
{
    if (MsgBox(QStringLiteral("Confirm to save record ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    // A failed save has already shown its own box, so this only skips "Record saved".
    if (!SaveLinkAccounts()) return;
    MsgBox(QStringLiteral("Record saved"), MsgInformation, windowTitle());
}

void LinkAccSetupfrm::vsd_AfterEdit(int row, int col)
{
    if (filling_ || col != kAccountCol) return;
    auto* item = ui->vsd->item(row, col);
    if (!item) return;
    QString code;
    QString desc;
    // A text without "~", such as one from a cleared cell, is left as it stands.
    if (!SplitAccountPick(item->text(), &code, &desc)) return;
    // Writing the code fires cellChanged again, and the flag stops that nested call.
    // "300-000~Trade Debtors" ends as "300-000" here and "Trade Debtors" in the next column.
    filling_ = true;
    item->setText(code);
    setCell(row, kDescCol, desc);
    filling_ = false;
}

void LinkAccSetupfrm::vsd_KeyPress(int keyAscii)
{
    // 8 is the backspace code that eventFilter passes in; other keys and other columns are
    // ignored.
    if (keyAscii != 8 || ui->vsd->rowCount() == 0 || ui->vsd->currentColumn() != kAccountCol) return;
    const int row = ui->vsd->currentRow();
    if (row < 0) return;
    setCell(row, kAccountCol, QString(), true);
    setCell(row, kDescCol, QString());
}

bool LinkAccSetupfrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->vsd && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        // The key is consumed whatever column is current, so the grid never handles it itself;
        // vsd_KeyPress decides whether a mapping is cleared.
        vsd_KeyPress(8);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool EnsureAccountLinks(const QString& quotedLinkIds, const QString& caption, QWidget* parent)
{
    // The links are tested again after every visit to the form, saved or not. The loop ends when
    // they are complete, when the test cannot be read, or when the user declines.
    for (;;) {
        try {
            if (CheckAccountLinks(quotedLinkIds)) return true;
        } catch (const DbError& e) {
            MsgBox(QStringLiteral("an error occur during reading Link Account table") + QLatin1Char('\n') + e.text(), MsgCritical,
                   caption);
            return false;
        }
        if (MsgBox(QStringLiteral("Link Account not complete setup") + QLatin1Char('\n') + QStringLiteral("Do you want to setup now ?"),
                   MsgYesNo | MsgExclamation, caption)
            != MsgResYes)
            return false;
        LinkAccSetupfrm f(parent);
        ShowModal(f);
    }
}
