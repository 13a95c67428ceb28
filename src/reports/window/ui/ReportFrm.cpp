/*
 * Runs the dialog in which a report's filters are chosen before it prints. The constructor wires
 * the controls and ends in load(), which hides the filters, finds the set-up for the global
 * ReportFileName and lets applySetup() show those the report uses. The globals ReportFileName,
 * ActionTitle and PrintLoanID must therefore be set before the window is built. The list buttons
 * change model_ and redraw from it, so the model, not the widgets, holds the selection.
 * SaveCmd_Click() hands a snapshot of it all to the print step, which works on target_.
 */
#include "reports/window/ui/ReportFrm.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "lookup/ui/PopupFrm.h"
#include "reports/engine/template.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "ui_ReportFrm.h"
#include <QDir>
#include <QEvent>
#include <QTimer>

// --- EngineTarget

void EngineTarget::setReportFileName(const QString& f) { e_->setReportFileName(f); }
QString EngineTarget::reportFileName() const { return e_->settings().reportFileName; }
void EngineTarget::setSelectionFormula(const QString& f) { e_->setSelectionFormula(f); }
QString EngineTarget::selectionFormula() const { return e_->settings().selectionFormula; }
void EngineTarget::setWindowTitle(const QString& t) { e_->setWindowTitle(t); }
QString EngineTarget::windowTitle() const { return e_->settings().windowTitle; }
void EngineTarget::setConnect(const QString& c) { e_->setConnect(c); }
void EngineTarget::setParameterField(int slot, const QString& text) { e_->setParameterField(slot, text); }
QString EngineTarget::parameterField(int slot) const { return e_->parameterField(slot); }
bool EngineTarget::templateExists(const QString& reportFile) const { return templateProblem(reportFile).isEmpty(); }
// Loads the template only to learn whether it can be loaded; the loaded copy is dropped. An empty
// result means success, which is what templateExists() tests for.
QString EngineTarget::templateProblem(const QString& reportFile) const
{
    ReportTemplate t;
    QString err;
    return LoadReportTemplate(ReportTemplateFolders(e_->settings()), reportFile, &t, &err) ? QString() : err;
}
bool EngineTarget::run() { return e_->run(); }
QString EngineTarget::lastError() const { return e_->lastError(); }
void EngineTarget::setDestination(int d) { e_->setDestination(d); }

// --- ReportFrm

ReportFrm::ReportFrm(QWidget* parent, ReportTarget* target)
    : QDialog(parent), ui(std::make_unique<Ui::ReportFrm>()), CR1(std::make_unique<ReportEngine>())
{
    ui->setupUi(this);
    // CustomizeWindowHint with only the title hint leaves out the system menu and close button, so
    // the user closes with Cancel or Escape, both of which reach done().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    ui->LoanLBL->raise();
    // Without a target from the caller, the window makes and owns an adapter over CR1. A target
    // passed in stays the caller's and must outlive the window, because target_ is a plain
    // pointer.
    if (!target) {
        ownTarget_ = std::make_unique<EngineTarget>(CR1.get());
        target = ownTarget_.get();
    }
    target_ = target;
    connect(ui->SaveCmd, &QPushButton::clicked, this, &ReportFrm::SaveCmd_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CalSearchFr, &QToolButton::clicked, this, [this] { pickDate(ui->DateFrom); });
    connect(ui->CalSearchTo, &QToolButton::clicked, this, [this] { pickDate(ui->DateTo); });
    connect(ui->SearchCmd1, &QToolButton::clicked, this, [this] { lookup(ui->IDFrom); });
    connect(ui->SearchCmd2, &QToolButton::clicked, this, [this] { lookup(ui->IDTo); });
    connect(ui->InSingle, &QPushButton::clicked, this, [this] { move(true, true); });
    connect(ui->InAll, &QPushButton::clicked, this, [this] { move(false, true); });
    connect(ui->OutSingle, &QPushButton::clicked, this, [this] { move(true, false); });
    connect(ui->OutAll, &QPushButton::clicked, this, [this] { move(false, false); });
    // The redraw after a move leaves no current row and switches the single-move buttons off, so a
    // click on a row is what makes them usable again.
    connect(ui->List1, &QListWidget::itemClicked, this, [this] {
        ui->InSingle->setEnabled(true);
        ui->InAll->setEnabled(true);
    });
    connect(ui->List2, &QListWidget::itemClicked, this, [this] {
        ui->OutSingle->setEnabled(true);
        ui->OutAll->setEnabled(true);
    });
    connect(ui->ListCombo, &QComboBox::currentIndexChanged, this, [this] {
        RefreshDataList();
        RefreshListButtons();
    });
    installLeaveCheck(ui->DateFrom);
    installLeaveCheck(ui->DateTo);
    // This comes last because load() may call applySetup(), which already needs target_.
    load();
}

// Defaulted here and not in the header, where ReportEngine and Ui::ReportFrm are only declared:
// unique_ptr needs the complete types to delete them.
ReportFrm::~ReportFrm() = default;

void ReportFrm::load()
{
    // Everything starts hidden and applySetup() shows what is needed, so a report without a set-up
    // opens with no filters at all.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->DateFromLbl, ui->DateToLbl, ui->DateFrom, ui->DateTo, ui->CalSearchFr,
                                                      ui->CalSearchTo, ui->IDFromLbl, ui->IDToLbl, ui->IDFrom, ui->IDTo,
                                                      ui->SearchCmd1, ui->SearchCmd2, ui->ListCombo, ui->List1, ui->List2,
                                                      ui->InSingle, ui->InAll, ui->OutSingle, ui->OutAll, ui->SelectedLbl,
                                                      ui->Check1, ui->Check2, ui->Check3, ui->Check4})
        w->hide();
    // 1, 2. Caption and banner: the opener's title in English; the Chinese window keeps its own name.
    if (ChineseLanguage) {
        setWindowTitle(tr("Report"));
        ui->LoanLBL->setText(tr("Report"));
    } else {
        setWindowTitle(ActionTitle + QStringLiteral(" - ") + CurrentCompDesc);
        ui->LoanLBL->setText(ActionTitle);
    }
    // 3 - 6. The set-up.
    setup_ = FindReportSetup(ReportFileName);
    if (setup_) {
        try {
            model_ = LoadFilterModel(setup_, ReportFileName);
        } catch (const DbError& e) {
            // After a failed read the window still opens: the model is replaced by one loaded
            // without a set-up, and clearing setup_ skips applySetup(), so the filters stay
            // hidden.
            MsgBox(QStringLiteral("an error occur during reading record") + QLatin1Char('\n') + e.text(), MsgCritical, ActionTitle);
            model_ = LoadFilterModel(nullptr, ReportFileName);
            setup_ = nullptr;
        }
    }
    if (setup_) applySetup();
    // 7. The loan hand-over.
    if (!PrintLoanID.isEmpty()) {
        // A handed-over loan becomes both ends of the code range, and the boxes are locked.
        // SaveCmd_Click() reads their text even when they are hidden or disabled.
        ui->IDFrom->setText(PrintLoanID);
        ui->IDTo->setText(PrintLoanID);
        ui->IDFrom->setEnabled(false);
        ui->IDTo->setEnabled(false);
        // The lookup buttons have to go too, since lookup() could still write another code into a
        // disabled box.
        ui->SearchCmd1->hide();
        ui->SearchCmd2->hide();
        try {
            // The range runs from the loan's own date to the server's date; a loan without a
            // readable date leaves From empty. On a database error, whatever was not yet filled
            // stays as it was and the window opens without a message.
            const QVariant d = OpenQuery(QStringLiteral("SELECT TrxDate FROM LoanMast WHERE LoanID = ?"), {PrintLoanID}).value(0, 0);
            const auto date = DateFromVariant(d);
            ui->DateFrom->setText(date ? date->toString(QStringLiteral("dd-MM-yyyy")) : QString());
            ui->DateTo->setText(GetServerDate(false));
        } catch (const DbError&) {
        }
    }
}

void ReportFrm::applySetup()
{
    const ReportSetup& s = *setup_;
    target_->setReportFileName(QDir(ReportPath).filePath(ReportFileName));
    const bool codes = s.showsCodes(ReportFileName);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->DateFromLbl, ui->DateToLbl, ui->DateFrom, ui->DateTo, ui->CalSearchFr,
                                                      ui->CalSearchTo})
        w->setVisible(s.dates);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->IDFromLbl, ui->IDToLbl, ui->IDFrom, ui->IDTo}) w->setVisible(codes);
    // The lookup buttons need both conditions: a report may show code boxes that are typed by hand
    // only.
    ui->SearchCmd1->setVisible(codes && s.lookups);
    ui->SearchCmd2->setVisible(codes && s.lookups);
    if (!s.idFromCaption.isEmpty()) ui->IDFromLbl->setText(s.idFromCaption);
    if (!s.idToCaption.isEmpty()) ui->IDToLbl->setText(s.idToCaption);
    const bool lists = s.lists && model_.ListCategoryLast >= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->ListCombo, ui->List1, ui->List2, ui->InSingle, ui->InAll,
                                                      ui->OutSingle, ui->OutAll, ui->SelectedLbl})
        w->setVisible(lists);
    const QVector<OptionBox> boxes = OptionBoxesFor(setup_, ReportFileName);
    QCheckBox* checks[] = {ui->Check1, ui->Check2, ui->Check3, ui->Check4};
    // All four check boxes are set from boxes by position, so OptionBoxesFor() must return at
    // least four entries, including those not shown.
    for (int i = 0; i < 4; ++i) {
        checks[i]->setText(boxes[i].caption);
        checks[i]->setChecked(boxes[i].ticked);
        checks[i]->setEnabled(boxes[i].enabled);
        checks[i]->setVisible(boxes[i].shown);
    }
    if (lists) {
        // The combo's signal is already connected, and clearing or filling it would start a redraw
        // for each index change. It is blocked here, and the two refresh calls below do the work
        // once.
        QSignalBlocker block(ui->ListCombo);
        ui->ListCombo->clear();
        for (const QString& caption : model_.ListCaptions)
            ui->ListCombo->addItem(caption); // English in either language
        ui->ListCombo->setCurrentIndex(0);
    }
    RefreshDataList();
    RefreshListButtons();
}

void ReportFrm::RefreshDataList()
{
    const int c = ui->ListCombo->currentIndex();
    ui->List1->clear();
    ui->List2->clear();
    // An empty combo has index -1, which leaves both lists blank. Only AvailableItems is checked,
    // so SelectedItems must have as many categories.
    if (c < 0 || c >= model_.AvailableItems.size()) return;
    const QStringList available = CategoryValues(model_.AvailableItems[c]);
    const QStringList selected = CategoryValues(model_.SelectedItems[c]);
    ui->List1->addItems(available);
    ui->List2->addItems(selected);
    // The values just shown are written back to the model so that a list row and its place in the
    // table agree. move() depends on this when it passes currentRow() on as the item to move.
    SetCategoryValues(model_.AvailableItems[c], available, model_.ListRowCount);
    SetCategoryValues(model_.SelectedItems[c], selected, model_.ListRowCount);
}

void ReportFrm::RefreshListButtons()
{
    // A fresh redraw has no current row, so the single moves wait for a click, while the move-all
    // buttons need only a list that isn't empty.
    ui->InSingle->setEnabled(false);
    ui->OutSingle->setEnabled(false);
    ui->InAll->setEnabled(ui->List1->count() > 0);
    ui->OutAll->setEnabled(ui->List2->count() > 0);
}

// With one set, the current row moves, otherwise the whole category; toSelected gives the
// direction and so the list whose row is read. Only the model is changed, and the redraw then
// brings the widgets into line.
void ReportFrm::move(bool one, bool toSelected)
{
    const int c = ui->ListCombo->currentIndex();
    if (one) MoveOne(model_, c, (toSelected ? ui->List1 : ui->List2)->currentRow(), toSelected);
    else MoveAll(model_, c, toSelected);
    RefreshDataList();
    RefreshListButtons();
}

void ReportFrm::installLeaveCheck(QLineEdit* box) { box->installEventFilter(this); }

bool ReportFrm::eventFilter(QObject* watched, QEvent* event)
{
    // done() sets closed_ before the dialog hides, so a focus loss caused by closing raises no
    // date message.
    if (event->type() == QEvent::FocusOut && (watched == ui->DateFrom || watched == ui->DateTo) && !closed_) {
        auto* box = static_cast<QLineEdit*>(watched);
        // The focus change is still under way during this event, so setting focus back waits for
        // the next turn of the event loop. Passing box as the context drops the call if the box is
        // destroyed first.
        if (!DateLeft(box)) QTimer::singleShot(0, box, [box] { box->setFocus(); });
    }
    return QDialog::eventFilter(watched, event);
}

// Returns false only for text that is no date; an empty box is allowed. A good date is rewritten
// in one form, so 5 March 2024 becomes 05-03-2024, before DateToRule() reads the box again.
bool ReportFrm::DateLeft(QLineEdit* box)
{
    const QString text = box->text().trimmed();
    if (text.isEmpty()) return true;
    const auto d = ParseTypedDate(text);
    if (!d) {
        MsgBox(tr("Invalid Date"), MsgCritical, ActionTitle);
        return false;
    }
    box->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
    if (box == ui->DateTo) DateToRule();
    return true;
}

void ReportFrm::DateToRule()
{
    // Due-date reports may look ahead, so the limit of today doesn't apply to them.
    if (IsDueDateReport(ReportFileName)) return;
    const auto d = ParseDate(ui->DateTo->text());
    const QString today = GetServerDate(false);
    // If the server's date cannot be parsed, value_or(*d) compares the date with itself and lets
    // it stand. With a server date of 10 March, 11 March is replaced by 10 March, while 10 March
    // itself passes.
    if (d && *d > ParseDate(today).value_or(*d)) {
        MsgBox(QStringLiteral("Date To cannot greater than today"), MsgCritical, windowTitle());
        ui->DateTo->setText(today);
    }
}

void ReportFrm::pickDate(QLineEdit* box)
{
    PickDateInto(box);
    if (box != ui->DateTo) return;
    // After the picker an empty To box gets the server's date, whereas DateLeft() accepts an empty
    // box.
    if (ui->DateTo->text().trimmed().isEmpty()) ui->DateTo->setText(GetServerDate(false));
    DateToRule();
}

void ReportFrm::lookup(QLineEdit* box)
{
    LookupRequest r;
    r.mode = setup_ ? setup_->lookup : QString();
    // The supplier-transaction lookup of a report spans every supplier.
    if (r.mode == QLatin1String("SuppTransPop")) r.param2 = QStringLiteral("ALL");
    const QString picked = PickFromLookup(this, r);
    // An empty pick keeps the code already in the box.
    if (!picked.isEmpty()) box->setText(picked);
}

void ReportFrm::SaveCmd_Click()
{
    ReportWindowState st;
    st.reportFile = ReportFileName;
    st.caption = windowTitle();
    st.dateFrom = ui->DateFrom->text().trimmed();
    st.dateTo = ui->DateTo->text().trimmed();
    st.idFrom = ui->IDFrom->text();
    st.idTo = ui->IDTo->text();
    st.model = model_;
    QCheckBox* checks[] = {ui->Check1, ui->Check2, ui->Check3, ui->Check4};
    for (int i = 0; i < 4; ++i) {
        st.ticked[i] = checks[i]->isChecked();
        // isHidden() tells whether the box itself was hidden; isVisible() would also be false
        // whenever a parent isn't on screen.
        st.shown[i] = !checks[i]->isHidden();
    }
    st.shownCategory = ui->ListCombo->currentIndex();
    // The print step may change st. Only the To code and DateFieldRef are carried back for the
    // next print; other changes to the copied model are dropped. The window stays open afterwards.
    RunPrintStep(st, *target_);
    ui->IDTo->setText(st.idTo);
    model_.DateFieldRef = st.model.DateFieldRef;
}

// Cancel and Escape both end here. closed_ makes the clean-up run once, and the staging set is
// found through ReportFileName, which must still name this window's report.
void ReportFrm::done(int r)
{
    if (!closed_) {
        closed_ = true;
        HandOverText.clear();
        DeleteStagingSet(ReportFileName);
    }
    QDialog::done(r);
}
