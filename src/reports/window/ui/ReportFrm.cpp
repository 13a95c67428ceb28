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
    : QDialog(parent), ui_(std::make_unique<Ui::ReportFrm>()), CR1(std::make_unique<ReportEngine>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    ui_->LoanLBL->raise();
    if (!target) {
        ownTarget_ = std::make_unique<EngineTarget>(CR1.get());
        target = ownTarget_.get();
    }
    target_ = target;
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &ReportFrm::SaveCmd_Click);
    connect(ui_->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->CalSearchFr, &QToolButton::clicked, this, [this] { pickDate(ui_->DateFrom); });
    connect(ui_->CalSearchTo, &QToolButton::clicked, this, [this] { pickDate(ui_->DateTo); });
    connect(ui_->SearchCmd1, &QToolButton::clicked, this, [this] { lookup(ui_->IDFrom); });
    connect(ui_->SearchCmd2, &QToolButton::clicked, this, [this] { lookup(ui_->IDTo); });
    connect(ui_->InSingle, &QPushButton::clicked, this, [this] { move(true, true); });
    connect(ui_->InAll, &QPushButton::clicked, this, [this] { move(false, true); });
    connect(ui_->OutSingle, &QPushButton::clicked, this, [this] { move(true, false); });
    connect(ui_->OutAll, &QPushButton::clicked, this, [this] { move(false, false); });
    connect(ui_->List1, &QListWidget::itemClicked, this, [this] {
        ui_->InSingle->setEnabled(true);
        ui_->InAll->setEnabled(true);
    });
    connect(ui_->List2, &QListWidget::itemClicked, this, [this] {
        ui_->OutSingle->setEnabled(true);
        ui_->OutAll->setEnabled(true);
    });
    connect(ui_->ListCombo, &QComboBox::currentIndexChanged, this, [this] {
        RefreshDataList();
        RefreshListButtons();
    });
    installLeaveCheck(ui_->DateFrom);
    installLeaveCheck(ui_->DateTo);
    load();
}

ReportFrm::~ReportFrm() = default;

void ReportFrm::load()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->DateFromLbl, ui_->DateToLbl, ui_->DateFrom, ui_->DateTo, ui_->CalSearchFr,
                                                      ui_->CalSearchTo, ui_->IDFromLbl, ui_->IDToLbl, ui_->IDFrom, ui_->IDTo,
                                                      ui_->SearchCmd1, ui_->SearchCmd2, ui_->ListCombo, ui_->List1, ui_->List2,
                                                      ui_->InSingle, ui_->InAll, ui_->OutSingle, ui_->OutAll, ui_->SelectedLbl,
                                                      ui_->Check1, ui_->Check2, ui_->Check3, ui_->Check4})
        w->hide();
    // 1, 2. Caption and banner: the opener's title in English; the Chinese window keeps its own name.
    if (ChineseLanguage) {
        setWindowTitle(tr("Report"));
        ui_->LoanLBL->setText(tr("Report"));
    } else {
        setWindowTitle(ActionTitle + QStringLiteral(" - ") + CurrentCompDesc);
        ui_->LoanLBL->setText(ActionTitle);
    }
    // 3 - 6. The set-up.
    setup_ = FindReportSetup(ReportFileName);
    if (setup_) {
        try {
            model_ = LoadFilterModel(setup_, ReportFileName);
        } catch (const DbError& e) {
            MsgBox(QStringLiteral("an error occur during reading record") + QLatin1Char('\n') + e.text(), MsgCritical, ActionTitle);
            model_ = LoadFilterModel(nullptr, ReportFileName);
            setup_ = nullptr;
        }
    }
    if (setup_) applySetup();
    // 7. The loan hand-over.
    if (!PrintLoanID.isEmpty()) {
        ui_->IDFrom->setText(PrintLoanID);
        ui_->IDTo->setText(PrintLoanID);
        ui_->IDFrom->setEnabled(false);
        ui_->IDTo->setEnabled(false);
        ui_->SearchCmd1->hide();
        ui_->SearchCmd2->hide();
        try {
            const QVariant d = OpenQuery(QStringLiteral("SELECT TrxDate FROM LoanMast WHERE LoanID = ?"), {PrintLoanID}).value(0, 0);
            const auto date = DateFromVariant(d);
            ui_->DateFrom->setText(date ? date->toString(QStringLiteral("dd-MM-yyyy")) : QString());
            ui_->DateTo->setText(GetServerDate(false));
        } catch (const DbError&) {
        }
    }
}

void ReportFrm::applySetup()
{
    const ReportSetup& s = *setup_;
    target_->setReportFileName(QDir(ReportPath).filePath(ReportFileName));
    const bool codes = s.showsCodes(ReportFileName);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->DateFromLbl, ui_->DateToLbl, ui_->DateFrom, ui_->DateTo, ui_->CalSearchFr,
                                                      ui_->CalSearchTo})
        w->setVisible(s.dates);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->IDFromLbl, ui_->IDToLbl, ui_->IDFrom, ui_->IDTo}) w->setVisible(codes);
    ui_->SearchCmd1->setVisible(codes && s.lookups);
    ui_->SearchCmd2->setVisible(codes && s.lookups);
    if (!s.idFromCaption.isEmpty()) ui_->IDFromLbl->setText(s.idFromCaption);
    if (!s.idToCaption.isEmpty()) ui_->IDToLbl->setText(s.idToCaption);
    const bool lists = s.lists && model_.ListCategoryLast >= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->ListCombo, ui_->List1, ui_->List2, ui_->InSingle, ui_->InAll,
                                                      ui_->OutSingle, ui_->OutAll, ui_->SelectedLbl})
        w->setVisible(lists);
    const QVector<OptionBox> boxes = OptionBoxesFor(setup_, ReportFileName);
    QCheckBox* checks[] = {ui_->Check1, ui_->Check2, ui_->Check3, ui_->Check4};
    for (int i = 0; i < 4; ++i) {
        checks[i]->setText(boxes[i].caption);
        checks[i]->setChecked(boxes[i].ticked);
        checks[i]->setEnabled(boxes[i].enabled);
        checks[i]->setVisible(boxes[i].shown);
    }
    if (lists) {
        QSignalBlocker block(ui_->ListCombo);
        ui_->ListCombo->clear();
        for (const QString& caption : model_.ListCaptions)
            ui_->ListCombo->addItem(caption); // English in either language
        ui_->ListCombo->setCurrentIndex(0);
    }
    RefreshDataList();
    RefreshListButtons();
}

void ReportFrm::RefreshDataList()
{
    const int c = ui_->ListCombo->currentIndex();
    ui_->List1->clear();
    ui_->List2->clear();
    if (c < 0 || c >= model_.AvailableItems.size()) return;
    const QStringList available = CategoryValues(model_.AvailableItems[c]);
    const QStringList selected = CategoryValues(model_.SelectedItems[c]);
    ui_->List1->addItems(available);
    ui_->List2->addItems(selected);
    SetCategoryValues(model_.AvailableItems[c], available, model_.ListRowCount);
    SetCategoryValues(model_.SelectedItems[c], selected, model_.ListRowCount);
}

void ReportFrm::RefreshListButtons()
{
    ui_->InSingle->setEnabled(false);
    ui_->OutSingle->setEnabled(false);
    ui_->InAll->setEnabled(ui_->List1->count() > 0);
    ui_->OutAll->setEnabled(ui_->List2->count() > 0);
}

void ReportFrm::move(bool one, bool toSelected)
{
    const int c = ui_->ListCombo->currentIndex();
    if (one) MoveOne(model_, c, (toSelected ? ui_->List1 : ui_->List2)->currentRow(), toSelected);
    else MoveAll(model_, c, toSelected);
    RefreshDataList();
    RefreshListButtons();
}

void ReportFrm::installLeaveCheck(QLineEdit* box) { box->installEventFilter(this); }

bool ReportFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == ui_->DateFrom || watched == ui_->DateTo) && !closed_) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (!DateLeft(box)) QTimer::singleShot(0, box, [box] { box->setFocus(); });
    }
    return QDialog::eventFilter(watched, event);
}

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
    if (box == ui_->DateTo) DateToRule();
    return true;
}

void ReportFrm::DateToRule()
{
    if (IsDueDateReport(ReportFileName)) return;
    const auto d = ParseDate(ui_->DateTo->text());
    const QString today = GetServerDate(false);
    if (d && *d > ParseDate(today).value_or(*d)) {
        MsgBox(QStringLiteral("Date To cannot greater than today"), MsgCritical, windowTitle());
        ui_->DateTo->setText(today);
    }
}

void ReportFrm::pickDate(QLineEdit* box)
{
    PickDateInto(box);
    if (box != ui_->DateTo) return;
    if (ui_->DateTo->text().trimmed().isEmpty()) ui_->DateTo->setText(GetServerDate(false));
    DateToRule();
}

void ReportFrm::lookup(QLineEdit* box)
{
    LookupRequest r;
    r.mode = setup_ ? setup_->lookup : QString();
    // The supplier-transaction lookup of a report spans every supplier.
    if (r.mode == QLatin1String("SuppTransPop")) r.param2 = QStringLiteral("ALL");
    const QString picked = PickFromLookup(this, r);
    if (!picked.isEmpty()) box->setText(picked);
}

void ReportFrm::SaveCmd_Click()
{
    ReportWindowState st;
    st.reportFile = ReportFileName;
    st.caption = windowTitle();
    st.dateFrom = ui_->DateFrom->text().trimmed();
    st.dateTo = ui_->DateTo->text().trimmed();
    st.idFrom = ui_->IDFrom->text();
    st.idTo = ui_->IDTo->text();
    st.model = model_;
    QCheckBox* checks[] = {ui_->Check1, ui_->Check2, ui_->Check3, ui_->Check4};
    for (int i = 0; i < 4; ++i) {
        st.ticked[i] = checks[i]->isChecked();
        st.shown[i] = !checks[i]->isHidden();
    }
    st.shownCategory = ui_->ListCombo->currentIndex();
    RunPrintStep(st, *target_);
    ui_->IDTo->setText(st.idTo);
    model_.DateFieldRef = st.model.DateFieldRef;
}

void ReportFrm::done(int r)
{
    if (!closed_) {
        closed_ = true;
        HandOverText.clear();
        DeleteStagingSet(ReportFileName);
    }
    QDialog::done(r);
}
