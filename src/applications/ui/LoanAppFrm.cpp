// The loan application screen: its construction, field access, captions and key handling.
#include "applications/ui/LoanAppFrm.h"
#include "core/ui/controltext.h"
#include "ui_LoanAppFrm.h"
#include "applications/apprecord.h"
#include "core/ui/firstbox.h"
#include "core/ui/lists_ui.h"
#include "core/ui/screenrules.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {
// The nine boxes of the terms panel: their whole text is selected on entry.
const QStringList kSelectOnEntry = {"TrxDate", "LoanAmt2", "TopUpAmt", "LoanAmt", "InsRate",
                                    "LoanTerm", "LoanTerm3", "TermInt", "NextDueDate"};
// Leave checks of the terms panel and the property tab.
const QStringList kCheckedFields = {"TrxDate", "NextDueDate", "LoanAmt2", "TopUpAmt", "LoanAmt", "InsRate",
                                    "TermInt", "LoanTerm", "LoanTerm3", "ExpectRental", "ForceSalesAmt",
                                    "PurchasePrice", "PropertyLand", "BumiPrice", "Construction", "SumInsured",
                                    "BuiltUpArea", "LandArea", "ValuationDate", "LeaseHoldExpDate"};
// Lists that Backspace clears.
const QStringList kBackspaceLists = {"CollateralID", "ValuerFrom", "PropertyStatus", "PropertyType", "LandStatus"};

// A grid's cell editor whose text is checked when the edit ends: a refused text leaves the
// cell as it was (the text it had when the edit began). Columns with a pick list edit in an
// editable list.
class CheckedCellDelegate : public QStyledItemDelegate {
public:
    using Check = std::function<std::optional<QString>(int col, const QString& text)>;
    using Picks = std::function<QStringList(int col)>;
    // The delegate is handed its grid as parent and is freed with it. The pick function may be
    // left out: an empty std::function tests false, and then no column offers a list.
    CheckedCellDelegate(QObject* parent, Check check, Picks picks = {})
        : QStyledItemDelegate(parent), check_(std::move(check)), picks_(std::move(picks)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The pick function is asked anew each time an editor opens, so a list that changed since
        // the last edit is picked up without building another delegate. An empty answer means a
        // plain editor for that column.
        const QStringList picks = picks_ ? picks_(index.column()) : QStringList();
        if (picks.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* c = new QComboBox(parent);
        // Editable, so a text outside the list can be entered too; whether it stays is decided by
        // the check when the edit ends.
        c->setEditable(true);
        c->addItems(picks);
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Filling an empty combo makes its first entry current. Putting the cell's own text in the
        // edit line undoes that; otherwise opening a cell and leaving it again would store the
        // first pick.
        if (auto* c = qobject_cast<QComboBox*>(editor)) c->setEditText(index.data().toString());
        else QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QString text;
        if (auto* c = qobject_cast<QComboBox*>(editor)) text = c->currentText();
        else if (auto* e = qobject_cast<QLineEdit*>(editor)) text = e->text();
        else return QStyledItemDelegate::setModelData(editor, model, index);
        // An unchanged text skips the check, so a cell that was only opened is neither refused nor
        // rewritten. A new line's blank date can be passed through this way.
        if (text == index.data().toString()) return;
        // The model gets the text the check returns, which may be a rewritten form of what was
        // typed. With nullopt nothing is written and the old cell text stands.
        if (const auto out = check_(index.column(), text)) model->setData(index, *out);
    }
private:
    Check check_;
    Picks picks_;
};

} // namespace

LoanAppFrm::LoanAppFrm(QWidget* parent) : QDialog(parent), ui(new Ui::LoanAppFrm)
{
    // Has to come first: it creates the controls and gives them the object names that line() and
    // list() search for.
    ui->setupUi(this);
    // No close box: the window ends through Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    ui->LoanType->addItems({"Secured", "Unsecured"});
    // The order of these two entries matters. The index is what applicationFields saves, 0 for
    // Personal Loan and 1 for Flexi Loan, and leaveTermsField copies the term only at index 0.
    ui->DragLoan->addItems({"Personal Loan", "Flexi Loan"});
    ui->AppStatus->addItems(AppStatusValues());
    ui->AppStatus2->addItems(AppStatus2Values());
    ui->ValuerFrom->addItems({"S&P", "Valuation"});
    ui->PropertyType->addItems({"First party", "Third Party", "Assignment"});
    ui->PropertyStatus->addItems({"Completed", "Under Construction"});
    ui->LandStatus->addItems({"Freehold", "Leasehold"});
    ui->TitleType->addItems({"", "Individual", "Master", "Strata"});
    // Adding entries to an empty list selects the first one, so the choice is taken back to "none"
    // here. It happens before the signals are connected, so no handler runs for it.
    for (QComboBox* c : {ui->LoanType, ui->DragLoan, ui->AppStatus, ui->AppStatus2, ui->ValuerFrom, ui->PropertyType,
                         ui->PropertyStatus, ui->LandStatus})
        c->setCurrentIndex(-1);
    ui->TitleType->setCurrentIndex(-1);
    ui->TitleType->setEditText(QString());
    ui->Remarks->setMaxLength(300);
    ui->Memo2->setMaxLength(300);
    ui->vsd->verticalHeader()->setVisible(false);
    ui->vsdd->verticalHeader()->setVisible(false);

    connect(ui->CancelCmd, &QPushButton::clicked, this, &LoanAppFrm::CancelCmd_Click);
    connect(ui->CalSearch, &QPushButton::clicked, this, &LoanAppFrm::CalSearch_Click);
    // The button passes true, so a calculation that cannot be done says why. The recalculations
    // that follow a change of frequency or loan kind pass false and stay silent.
    connect(ui->Command3, &QPushButton::clicked, this, [this] { CalculateInstallment(true); });
    // currentIndexChanged also fires when the program sets the list, so the instalments follow a
    // loan kind set by code as well.
    connect(ui->DragLoan, &QComboBox::currentIndexChanged, this, &LoanAppFrm::DragLoan_Click);
    // A new frequency recalculates, so the instalments never stay those of the old one.
    connect(ui->LoanTypeID, &QComboBox::activated, this, [this] { CalculateInstallment(false); });
    // activated fires for a choice by the user only. SaveCmd_Click can therefore set both status
    // lists itself without stamping a user and date as if someone had decided.
    connect(ui->AppStatus, &QComboBox::activated, this, &LoanAppFrm::AppStatus_Click);
    connect(ui->AppStatus2, &QComboBox::activated, this, &LoanAppFrm::AppStatus2_Click);

    // A refused box keeps the focus and stops the command that was about to run.
    for (const QString& n : kCheckedFields) OnLeaveRule(line(n), [this, n] { return leaveTermsField(n); });
    OnLeaveRule(ui->Memo4, [this] { return leaveCollateralValue(); });
    OnLeaveRule(ui->LinkCust, [this] { return LinkCust_LostFocus(); });
    TabMovesFocus(this);
    LimitToColumns(this, QStringLiteral("AppMast"));
    LimitToColumn(ui->LinkCust, QStringLiteral("AppMastLink"), QStringLiteral("CustID"));
    LimitToColumn(ui->LinkRelation, QStringLiteral("AppMastLink"), QStringLiteral("Relationship"));

    ui->LinkType->addItems(AppLinkRoles());
    ui->LinkType->setCurrentIndex(-1);
    ui->DG->verticalHeader()->setVisible(false);
    ui->DG->horizontalHeader()->setStretchLastSection(true);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &LoanAppFrm::SaveCmd_Click);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &LoanAppFrm::CmdPrint_Click);
    connect(ui->SSCommand1, &QPushButton::clicked, this, &LoanAppFrm::SSCommand1_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &LoanAppFrm::Command1_Click);
    connect(ui->SearchCmd, &QPushButton::clicked, this, &LoanAppFrm::SearchCmd_Click);
    connect(ui->DG, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { DG_DblClick(row); });
    // A view does not take ownership of its delegate, which is why the grid is passed as the
    // parent as well.
    ui->vsd->setItemDelegate(new CheckedCellDelegate(ui->vsd, [this](int col, const QString& text) { return checkHistoryCell(col, text); }));
    // Only the first column has picks. The lambda reads mrtaNames_ when an editor opens, so the
    // names mrtaKey fetches for a new line are the ones offered.
    ui->vsdd->setItemDelegate(new CheckedCellDelegate(
        ui->vsdd, [this](int col, const QString& text) { return checkMrtaCell(col, text); },
        [this](int col) { return col == 0 ? mrtaNames_ : QStringList(); }));
    for (QTableWidget* g : {ui->vsd, ui->vsdd}) {
        g->setRowCount(0);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        g->installEventFilter(this);
    }
    ui->vsd->horizontalHeader()->setStretchLastSection(false);
    ui->vsdd->horizontalHeader()->setStretchLastSection(true);
    // One engine serves both prints and lives as long as the window, which owns it as its parent.
    cr1_ = new ReportEngine(this);
    // textEdited fires for typing but not for setText. Typing thus drops the remembered pair,
    // while the swaps eventFilter makes between typed and shown text leave it in place.
    for (const QString& n : kSelectOnEntry) {
        QLineEdit* e = line(n);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e] { shownForms_.remove(e); });
    }
    for (const QString& n : kBackspaceLists) {
        list(n)->setToolTip(QStringLiteral("Backspace to clear"));
        list(n)->installEventFilter(this);
    }
    // Runs after the lists, rules, grids and print engine are set up, so whatever it loads meets a
    // finished screen.
    Form_Load();
    FocusFirstBoxOnOpen(this);
}

// Defined here and not in the header, because unique_ptr needs the complete Ui::LoanAppFrm to
// delete it and the header only declares that class.
LoanAppFrm::~LoanAppFrm() = default;

// The lookup is by object name at run time and gives null when no line edit has that name. A
// control renamed in the form is not noticed by the compiler, so the name lists above must follow.
QLineEdit* LoanAppFrm::line(const QString& name) const { return findChild<QLineEdit*>(name); }
QComboBox* LoanAppFrm::list(const QString& name) const { return findChild<QComboBox*>(name); }

QString LoanAppFrm::fieldText(const QString& name) const { return ControlText(findChild<QWidget*>(name)); }

QString LoanAppFrm::fieldValue(const QString& name) const
{
    // Only line edits can carry a display form; for other controls the value is simply the text
    // they show.
    if (auto* e = line(name)) return valueOf(e);
    return fieldText(name);
}

QString LoanAppFrm::valueOf(const QLineEdit* box) const
{
    // If a box holds the pair "5000" and "5,000.00", this returns "5000" whichever of the two it
    // shows at the moment. Without a pair the text itself is the value.
    const auto it = shownForms_.constFind(box);
    return it == shownForms_.cend() ? box->text() : it->typed;
}

void LoanAppFrm::setBoxText(QLineEdit* box, const QString& text)
{
    // The old pair must go along with the old text, or valueOf would keep returning the value
    // typed before. Code that gives a box a new value needs this and not a bare setText.
    shownForms_.remove(box);
    box->setText(text);
}

// Selects the entry with exactly that text; -1 when the list has none.
int LoanAppFrm::selectText(QComboBox* c, const QString& text)
{
    const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    c->setCurrentIndex(i);
    return i;
}

// Returning true swallows the event. Grid keys that historyKey or mrtaKey do not use end in the
// base class call and keep their normal effect.
bool LoanAppFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == ui->vsd || watched == ui->vsdd)) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == ui->vsd ? historyKey(k) : mrtaKey(k)) return true;
    } else if (event->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(watched); e && kSelectOnEntry.contains(e->objectName())) {
            // Typing is free text: the box takes back the value it shows a display form of.
            if (const auto it = shownForms_.constFind(e); it != shownForms_.cend() && e->text() == it->shown)
                e->setText(it->typed);
            // Selecting is put off until the current event is done, because a mouse click that
            // brings the focus also places the cursor and would undo the selection. Using the box
            // as context drops the call if the box is gone by then.
            QTimer::singleShot(0, e, [e] { SelectAllText(e); });
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Left without moving on (a message box, the program moving the focus): no check runs,
        // so the display form comes back as it was.
        auto* e = qobject_cast<QLineEdit*>(watched);
        // For a real move to another field the leave check runs and builds the display form
        // itself. The comparison with the typed text makes sure only an unedited box is switched
        // back.
        if (e && !IsMoveOn(static_cast<QFocusEvent*>(event)->reason()))
            if (const auto it = shownForms_.constFind(e); it != shownForms_.cend() && e->text() == it->typed)
                e->setText(it->shown);
    } else if (event->type() == QEvent::KeyPress) {
        auto* c = qobject_cast<QComboBox*>(watched);
        if (c && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace && kBackspaceLists.contains(c->objectName())) {
            // This raises currentIndexChanged but not activated. The key is then swallowed so the
            // list does not handle it as well.
            c->setCurrentIndex(-1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
