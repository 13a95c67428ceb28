#include "applications/ui/LoanAppFrm.h"
#include "core/ui/closeguard.h"
#include "ui_LoanAppFrm.h"
#include "applications/appcalc.h"
#include "applications/appchecks.h"
#include "applications/appload.h"
#include "applications/appparties.h"
#include "applications/appprint.h"
#include "applications/apprecord.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/money.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/captions.h"
#include "core/ui/lists_ui.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "customers/custloans.h"
#include "lookup/ui/PopupFrm.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "users/ui/frmUserSignIn.h"
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {
struct CaptionZh {
    const char* name;
    const char* zh;
};
// Chinese captions by control (generated with the layout).
const CaptionZh kCaptionsZh[] = {
    {"lblAppStatus", "推荐"},
    {"lblAppStatus2", "批准"},
    {"lblAppID", "申请代号"},
    {"lblTrxDate", "申请日期"},
    {"lblLoanID", "贷款代号"},
    {"lblCompCode", "公司代号"},
    {"lblCustID", "顾客代号"},
    {"lblCustName", "顾客名字"},
    {"lblLoanTypeID", "还账方式 / 抵押"},
    {"lblDragLoan", "贷款计划"},
    {"lblLoanPurpose", "贷款种类"},
    {"lblLoanAmt2", "贷款数额"},
    {"lblTopUpAmt", "融资保险"},
    {"lblLoanAmt", "贷款总额"},
    {"lblInsRate", "年利率 %"},
    {"lblLoanTerm", "贷款期数 / 只付利息"},
    {"lblNextDueDate", "预计还账日期"},
    {"lblInstallmentAmt", "每期数额"},
    {"lblTermInt", "非融资保险"},
    {"lblLoanBal", "贷款余额"},
    {"Command3", "计算还款"},
    {"lblRemarks", "备注"},
    {"lblvsdd", "保险详情"},
    {"lblCollateralID", "抵押种类"},
    {"lblMemo2", "抵押详情"},
    {"lblMemo4", "抵押市值"},
    {"lblPropertyType", "抵押方式"},
    {"lblPropertyStatus", "产业状况"},
    {"lblBuiltUpArea", "建筑面积 (平方尺)"},
    {"lblLandArea", "土地面积 (平方尺)"},
    {"lblLandStatus", "地契"},
    {"lblLeaseHoldExpDate", "租赁地契到期日"},
    {"lblPropertyAdd1", "产业地址"},
    {"lblValuerName", "估价师"},
    {"lblValuationDate", "估价日期"},
    {"lblForceSalesAmt", "强制出售价值"},
    {"lblExpectRental", "预计租金"},
    {"lblTitleType", "地契种类"},
    {"lblTitleNo", "地契号码"},
    {"lblMukim", "区"},
    {"lblLotNoPTNo", "地段号码"},
    {"lblDistrict", "县"},
    {"lblSectionNo", "段号"},
    {"lblState", "州"},
    {"lblPurchasePrice", "买价"},
    {"lblPropertyLand", "土地价"},
    {"lblBumiPrice", "土著价"},
    {"lblConstruction", "建筑费"},
    {"lblInsuranceComp", "火险公司"},
    {"lblSumInsured", "保额"},
    {"Opt1", "条件 1"},
    {"Opt2", "条件 2"},
    {"Opt3", "条件 3"},
    {"Opt4", "条件 4"},
    {"Opt5", "条件 5"},
    {"Frame2", "放款前需履行的条件："},
    {"Frame1", "其他条件"},
    {"lblMS", "卖方"},
    {"SaveCmd", "储存"},
    {"CmdPrint", "打印"},
    {"SSCommand1", "贷款通知书"},
    {"Command1", "<= 加顾客"},
    {"lblLinkCust", "顾客代号"},
    {"lblLinkType", "申请人 / 担保人"},
    {"lblLinkRelation", "关系"},
    {"CancelCmd", "取消"},
    {"lblBanner", "贷款申请"},
    {"lblUserID", "建立者"},
};
const char* const kTabsZh[] = {"贷款详情", "产业详情", "其他条件", "进度追踪"};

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
// Lists that show no selection when the stored value is empty.
const QStringList kNoneWhenEmpty = {"CollateralID", "ValuerFrom", "PropertyType", "LandStatus", "PropertyStatus"};

// A grid's cell editor whose text is checked when the edit ends: a refused text leaves the
// cell as it was (the text it had when the edit began). Columns with a pick list edit in an
// editable list.
class CheckedCellDelegate : public QStyledItemDelegate {
public:
    using Check = std::function<std::optional<QString>(int col, const QString& text)>;
    using Picks = std::function<QStringList(int col)>;
    CheckedCellDelegate(QObject* parent, Check check, Picks picks = {})
        : QStyledItemDelegate(parent), check_(std::move(check)), picks_(std::move(picks)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QStringList picks = picks_ ? picks_(index.column()) : QStringList();
        if (picks.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* c = new QComboBox(parent);
        c->setEditable(true);
        c->addItems(picks);
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(editor)) c->setEditText(index.data().toString());
        else QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QString text;
        if (auto* c = qobject_cast<QComboBox*>(editor)) text = c->currentText();
        else if (auto* e = qobject_cast<QLineEdit*>(editor)) text = e->text();
        else return QStyledItemDelegate::setModelData(editor, model, index);
        if (text == index.data().toString()) return;
        if (const auto out = check_(index.column(), text)) model->setData(index, *out);
    }
private:
    Check check_;
    Picks picks_;
};

// Selects the entry with exactly that text; -1 when the list has none.
int selectText(QComboBox* c, const QString& text)
{
    const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    c->setCurrentIndex(i);
    return i;
}
} // namespace

LoanAppFrm::LoanAppFrm(QWidget* parent) : QDialog(parent), ui(new Ui::LoanAppFrm)
{
    ui->setupUi(this);
    // No close box: the window ends through Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    ui->LoanType->addItems({"Secured", "Unsecured"});
    ui->DragLoan->addItems({"Personal Loan", "Flexi Loan"});
    ui->AppStatus->addItems(AppStatusValues());
    ui->AppStatus2->addItems(AppStatus2Values());
    ui->ValuerFrom->addItems({"S&P", "Valuation"});
    ui->PropertyType->addItems({"First party", "Third Party", "Assignment"});
    ui->PropertyStatus->addItems({"Completed", "Under Construction"});
    ui->LandStatus->addItems({"Freehold", "Leasehold"});
    ui->TitleType->addItems({"", "Individual", "Master", "Strata"});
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
    connect(ui->Command3, &QPushButton::clicked, this, [this] { CalculateInstallment(true); });
    connect(ui->DragLoan, &QComboBox::currentIndexChanged, this, &LoanAppFrm::DragLoan_Click);
    // A new frequency recalculates, so the instalments never stay those of the old one.
    connect(ui->LoanTypeID, &QComboBox::activated, this, [this] { CalculateInstallment(false); });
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
    ui->vsd->setItemDelegate(new CheckedCellDelegate(ui->vsd, [this](int col, const QString& text) { return checkHistoryCell(col, text); }));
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
    cr1_ = new ReportEngine(this);
    for (const QString& n : kSelectOnEntry) {
        QLineEdit* e = line(n);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e] { shownForms_.remove(e); });
    }
    for (const QString& n : kBackspaceLists) {
        list(n)->setToolTip(QStringLiteral("Backspace to clear"));
        list(n)->installEventFilter(this);
    }
    Form_Load();
    GuardUnsavedTyping(this);
}

LoanAppFrm::~LoanAppFrm() = default;

QLineEdit* LoanAppFrm::line(const QString& name) const { return findChild<QLineEdit*>(name); }
QComboBox* LoanAppFrm::list(const QString& name) const { return findChild<QComboBox*>(name); }

QString LoanAppFrm::fieldText(const QString& name) const
{
    QWidget* w = findChild<QWidget*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* b = qobject_cast<QCheckBox*>(w)) return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

QString LoanAppFrm::fieldValue(const QString& name) const
{
    if (auto* e = line(name)) return valueOf(e);
    return fieldText(name);
}

QString LoanAppFrm::valueOf(const QLineEdit* box) const
{
    const auto it = shownForms_.constFind(box);
    return it == shownForms_.cend() ? box->text() : it->typed;
}

void LoanAppFrm::setBoxText(QLineEdit* box, const QString& text)
{
    shownForms_.remove(box);
    box->setText(text);
}

void LoanAppFrm::Form_Load()
{
    ui->SSTab1->setCurrentIndex(0);
    ui->vsd->setColumnWidth(3, 0);
    ui->vsd->setColumnWidth(4, 0);
    setWindowTitle(QStringLiteral("Loan Application - ") + CurrentCompDesc);
    if (ChineseLanguage) ApplyChineseCaptions();
    FillApplicationLists();
    if (!HandOverAppID.isEmpty()) {
        ui->AppID->setText(HandOverAppID);
        if (!LoadApplication()) ClearApplicationForm();
    } else if (!HandOverCustID.isEmpty()) {
        ui->CustID->setText(HandOverCustID);
        PrepareNewApplication();
    }
}

void LoanAppFrm::FillApplicationLists()
{
    BusyCursor busy;
    ui->LoanTypeID->setEnabled(FillList(ui->LoanTypeID, QStringLiteral("LoanTypeMast"), QStringLiteral("LoanTypeID"), false));
    ui->CollateralID->setEnabled(FillList(ui->CollateralID, QStringLiteral("CollateralMast"), QStringLiteral("CollateralID"), false));
    ui->LoanPurpose->setEnabled(FillList(ui->LoanPurpose, QStringLiteral("GoldTypeMast"), QStringLiteral("GoldID"), false));
    FillListForUser(ui->CompCode, QStringLiteral("CompMast"), QStringLiteral("CompCode"), true);
    ui->CompCode->setEnabled(CurrentUserLevel > 3 || !UserCompanyList.isEmpty());
    selectText(ui->CompCode, CurrentCompCode);
    selectText(ui->LoanTypeID, QStringLiteral("MONTH"));
    selectText(ui->LoanType, QStringLiteral("Secured"));
    ui->DragLoan->setCurrentIndex(0);
    selectText(ui->LoanPurpose, QStringLiteral("NIL"));
    ui->CollateralID->setCurrentIndex(-1);
}

void LoanAppFrm::PrepareNewApplication()
{
    QString name;
    try {
        name = QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID = ?"), {ui->CustID->text()});
    } catch (const DbError&) {}
    ui->CustName->setText(name);
    ui->UserID->setText(CurrentUserID);
}

bool LoanAppFrm::LoadApplication()
{
    BusyCursor busy;
    const QString code = ui->AppID->text();
    const ApplicationRead read = ReadApplicationForScreen(code);
    if (read.result == ApplicationRead::NotFound) {
        busy.restore();
        MsgBox(ApplicationNotFoundMessage(code), MsgCritical, caption());
        return false;
    }
    auto fail = [&](const QString& description) {
        busy.restore();
        MsgBox(ApplicationReadErrorMessage(description), MsgCritical, caption());
        return false;
    };
    if (read.result == ApplicationRead::Failed) return fail(read.error);

    for (const AppLoadField& f : read.fields) {
        const QString& c = f.column;
        if (c == QLatin1String("DragLoan")) {
            bool ok = false;
            const int pos = f.text.toInt(&ok);
            if (!ok || pos < 0 || pos >= ui->DragLoan->count())
                return fail(QStringLiteral("DragLoan: the scheme \"%1\" is not in the list").arg(f.text));
            ui->DragLoan->setCurrentIndex(pos);
            continue;
        }
        if (c == QLatin1String("TitleType")) {
            ui->TitleType->setEditText(f.text);
            continue;
        }
        if (auto* cb = findChild<QCheckBox*>(c)) {
            cb->setChecked(f.text == QLatin1String("1"));
            continue;
        }
        if (auto* box = list(c)) {
            if (c == QLatin1String("AppStatus2") && f.text.isEmpty()) { box->setCurrentIndex(0); continue; }
            if (kNoneWhenEmpty.contains(c) && f.text.isEmpty()) { box->setCurrentIndex(-1); continue; }
            // A purpose removed from its code table since the application was made stays
            // the application's own: it is added to the list.
            if (c == QLatin1String("LoanPurpose") && box->findText(f.text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                box->addItem(f.text);
            if (selectText(box, f.text) < 0)
                return fail(QStringLiteral("%1: \"%2\" is not in the list").arg(c, f.text));
            continue;
        }
        if (auto* p = findChild<QPlainTextEdit*>(c)) { p->setPlainText(f.text); continue; }
        if (auto* e = line(c)) setBoxText(e, f.text);
        if (c == QLatin1String("CustID")) ui->CustName->setText(read.custName);
    }
    ListApplicationCustomers();
    LoadApplicationHistory();
    LoadMrtaList();
    LockByApprovalState();
    return true;
}

void LoanAppFrm::LockByApprovalState()
{
    ApprovalLocks now;
    now.AppStatus = ui->AppStatus->isEnabled();
    now.AppStatus2 = ui->AppStatus2->isEnabled();
    now.F1 = ui->F1->isEnabled();
    now.F2 = ui->F2->isEnabled();
    now.SaveCmd = ui->SaveCmd->isEnabled();
    now.historyEditable = ui->vsd->editTriggers() != QAbstractItemView::NoEditTriggers;
    const ApprovalView v{ui->LoanID->text(), ui->AppStatus->currentText(), ui->AppStatus2->currentText(),
                         ui->ApprovedUser->text(), ui->ApprovedUser2->text()};
    const ApprovalLocks l = ::LockByApprovalState(v, now, CurrentUserID, CurrentUserLevel);
    ui->AppStatus->setEnabled(l.AppStatus);
    ui->AppStatus2->setEnabled(l.AppStatus2);
    ui->F1->setEnabled(l.F1);
    ui->F2->setEnabled(l.F2);
    ui->SaveCmd->setEnabled(l.SaveCmd);
    ui->vsd->setEditTriggers(l.historyEditable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void LoanAppFrm::ClearApplicationForm()
{
    shownForms_.clear();
    for (const char* n : {"AppID", "TrxDate", "NextDueDate", "LoanAmt2", "TopUpAmt", "LoanAmt", "InsRate", "LoanTerm",
                          "LoanTerm3", "InstallmentAmt", "LastPayment", "TermInt", "LoanBal", "Memo2", "Memo4",
                          "BuiltUpArea", "LandArea", "LeaseHoldExpDate", "ValuerName", "ValuationDate", "ForceSalesAmt",
                          "ExpectRental", "Remarks", "MRTA", "TitleNo", "Mukim", "LotNoPTNo", "District", "SectionNo",
                          "State", "PurchasePrice", "PropertyLand", "BumiPrice", "Construction", "InsuranceComp",
                          "SumInsured", "MS"})
        line(QString::fromLatin1(n))->clear();
    ui->PropertyAdd1->clear();
    ui->OtherCond->clear();
    ui->TitleType->setEditText(QString());
    for (QComboBox* c : {ui->LoanTypeID, ui->LoanPurpose, ui->CollateralID}) c->clear();
    {
        const QSignalBlocker block(ui->DragLoan);
        ui->DragLoan->setCurrentIndex(-1);
    }
    for (QComboBox* c : {ui->LoanType, ui->ValuerFrom, ui->PropertyType, ui->PropertyStatus, ui->LandStatus})
        c->setCurrentIndex(-1);
    for (QCheckBox* b : {ui->Opt1, ui->Opt2, ui->Opt3, ui->Opt4, ui->Opt5}) b->setChecked(false);
}

void LoanAppFrm::ApplyChineseCaptions()
{
    for (const CaptionZh& c : kCaptionsZh) {
        const QString name = QString::fromLatin1(c.name), zh = QString::fromUtf8(c.zh);
        if (auto* b = findChild<QAbstractButton*>(name)) SetChineseCaption(b, zh);
        else if (auto* g = findChild<QGroupBox*>(name)) SetChineseCaption(g, zh);
        else if (auto* l = findChild<QLabel*>(name)) l->setText(zh);
    }
    SetChineseCaption(ui->CalSearch, QStringLiteral("日历(&L)"));
    for (int i = 0; i < ui->SSTab1->count(); ++i) SetChineseTabCaption(ui->SSTab1, i, QString::fromUtf8(kTabsZh[i]));
    auto headers = [](QTableWidget* grid, const QStringList& heads) {
        for (int i = 0; i < heads.size() && i < grid->columnCount(); ++i)
            grid->setHorizontalHeaderItem(i, new QTableWidgetItem(heads[i]));
    };
    headers(ui->vsd, {"号", "日期", "说明", "用户", "建立日期"});
    headers(ui->vsdd, {"受保人", "保额", "保费"});
    headers(ui->DG, {"顾客", "顾客名字", "申请人", "关系"});
}

// ---- Calculator ----

void LoanAppFrm::CalculateInstallment(bool showMessages)
{
    ApplicationTerms t;
    t.LoanAmt = valueOf(ui->LoanAmt);
    t.InsRate = valueOf(ui->InsRate);
    t.LoanTerm = valueOf(ui->LoanTerm);
    t.LoanTerm3 = valueOf(ui->LoanTerm3);
    t.NextDueDate = valueOf(ui->NextDueDate);
    t.LoanTypeID = ui->LoanTypeID->currentText();
    t.DragLoan = ui->DragLoan->currentIndex();
    const AppCalcOutcome out = ::CalculateInstallment(t);
    if (out.done) {
        ui->InstallmentAmt->setText(t.InstallmentAmt);
        ui->LastPayment->setText(t.LastPayment);
        ui->LoanBal->setText(t.LoanBal);
        return;
    }
    if (showMessages && !out.message.isEmpty()) MsgBox(out.message, MsgCritical, caption());
}

void LoanAppFrm::ComputeTotalLoanAmount()
{
    QString total = valueOf(ui->LoanAmt);
    if (::ComputeTotalLoanAmount(valueOf(ui->LoanAmt2), valueOf(ui->TopUpAmt), total)) setBoxText(ui->LoanAmt, total);
}

void LoanAppFrm::DragLoan_Click() { CalculateInstallment(false); }

// ---- Approval ----

void LoanAppFrm::AppStatus_Click()
{
    const StatusStamp s = AppStatusPicked(ui->AppStatus->currentText(), CurrentUserID, GetServerDate(true));
    ui->ApprovedUser->setText(s.user);
    ui->ApprovalDate->setText(s.date);
}

void LoanAppFrm::AppStatus2_Click()
{
    const StatusStamp s = AppStatus2Picked(ui->AppStatus2->currentText(), ui->AppStatus->currentText(), CurrentUserID,
                                           GetServerDate(true));
    if (!s.accepted) {
        MsgBox(s.message, MsgCritical, caption());
        ui->AppStatus2->setCurrentIndex(-1);
    }
    ui->ApprovedUser2->setText(s.user);
    ui->ApprovalDate2->setText(s.date);
}

// ---- Leave checks ----

void LoanAppFrm::refocus(QWidget* w)
{
    QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

bool LoanAppFrm::leaveTermsField(const QString& name)
{
    QLineEdit* box = line(name);
    const AppFieldCheck c = CheckApplicationField(name, valueOf(box), ChineseLanguage);
    setBoxText(box, c.text);
    if (c.accepted && c.value != c.text) shownForms_.insert(box, {c.value, c.text});
    if (!c.accepted) {
        MsgBox(c.message, MsgCritical, c.actionTitle ? ActionTitle : caption());
        refocus(box);
        return false;
    }
    if (c.total) ComputeTotalLoanAmount();
    // A changed total loan amount or first due date recalculates too, so the instalments
    // always belong to the terms shown.
    if (c.calculate || name == QLatin1String("LoanAmt") || name == QLatin1String("NextDueDate"))
        if (!box->text().trimmed().isEmpty() || name == QLatin1String("LoanAmt2")) CalculateInstallment(false);
    if (c.copyTerm && ui->DragLoan->currentIndex() == 0) {
        setBoxText(ui->LoanTerm3, ui->LoanTerm->text());
        if (const auto it = shownForms_.constFind(ui->LoanTerm); it != shownForms_.cend())
            shownForms_.insert(ui->LoanTerm3, *it);
    }
    return true;
}

bool LoanAppFrm::leaveCollateralValue()
{
    const CollateralCheck c = CheckCollateralValue(ui->Memo4->text(), valueOf(ui->LoanAmt), CurrentUserLevel, ChineseLanguage);
    ui->Memo4->setText(c.text);
    switch (c.kind) {
    case CollateralCheck::Pass: return true;
    // The value is emptied and the clerk moves on.
    case CollateralCheck::LoanAmountMissing: MsgBox(c.message, MsgCritical, caption()); return true;
    case CollateralCheck::Invalid: MsgBox(c.message, MsgCritical, caption()); refocus(ui->Memo4); return false;
    case CollateralCheck::AskCosign: break;
    }
    if (MsgBox(c.message, MsgYesNo | MsgExclamation, caption()) != MsgResYes) {
        refocus(ui->Memo4);
        return false;
    }
    SupervisorApproved = false;
    {
        frmUserSignIn sign(this);
        ShowModal(sign);
    }
    if (SupervisorApproved) return true;
    MsgBox(QString::fromLatin1(kAuthorisedFailed), MsgCritical, caption());
    refocus(ui->Memo4);
    return false;
}

void LoanAppFrm::CalSearch_Click()
{
    HandOverText = ui->TrxDate->text();
    {
        CalendarFrm cal(this);
        ShowModal(cal);
    }
    ui->TrxDate->setText(HandOverText);
}

void LoanAppFrm::CancelCmd_Click() { reject(); }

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
            QTimer::singleShot(0, e, [e] { SelectAllText(e); });
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Left without moving on (a message box, the program moving the focus): no check runs,
        // so the display form comes back as it was.
        auto* e = qobject_cast<QLineEdit*>(watched);
        if (e && !IsMoveOn(static_cast<QFocusEvent*>(event)->reason()))
            if (const auto it = shownForms_.constFind(e); it != shownForms_.cend() && e->text() == it->typed)
                e->setText(it->shown);
    } else if (event->type() == QEvent::KeyPress) {
        auto* c = qobject_cast<QComboBox*>(watched);
        if (c && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace && kBackspaceLists.contains(c->objectName())) {
            c->setCurrentIndex(-1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Saving ----

ApplicationFields LoanAppFrm::applicationFields() const
{
    ApplicationFields f;
    for (const QString& c : AppMastColumns()) f.insert(c, fieldValue(c));
    f.insert(QStringLiteral("DragLoan"), ui->DragLoan->currentIndex() < 0 ? QString() : QString::number(ui->DragLoan->currentIndex()));
    f.insert(QStringLiteral("CompCode"), ui->CompCode->currentText());
    return f;
}

void LoanAppFrm::SaveCmd_Click()
{
    ApplicationFields f = applicationFields();
    const AppSaveCheck check = CheckApplicationSave(f);
    // The defaults the checks fill show at once, also when a later check stops the save.
    for (const char* n : {"TopUpAmt", "TermInt"})
        if (line(QString::fromLatin1(n))->text() != f.value(QString::fromLatin1(n))) line(QString::fromLatin1(n))->setText(f.value(QString::fromLatin1(n)));
    if (!check.ok()) {
        MsgBox(check.message, MsgCritical, caption());
        if (QWidget* w = findChild<QWidget*>(check.field); w && w->isEnabled()) w->setFocus();
        return;
    }
    if (ui->AppID->text().isEmpty()) {
        selectText(ui->AppStatus, QStringLiteral("Pending"));
        ui->AppStatus2->setCurrentIndex(0);
    }
    BuildMrtaSummary();
    if (MsgBox(QStringLiteral("Confirm to save application ?"), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
    if (!SaveApplication()) return;
    MsgBox(QStringLiteral("Application saved"), MsgInformation, caption());
    LoadApplication();
}

void LoanAppFrm::BuildMrtaSummary() { ui->MRTA->setText(::BuildMrtaSummary(mrtaLines())); }

bool LoanAppFrm::SaveApplication()
{
    ApplicationSaveInput in;
    in.fields = applicationFields();
    in.history = historyLines();
    in.mrta = mrtaLines();
    ApplicationSaveOutcome out;
    {
        BusyCursor busy;
        out = SaveApplicationRecord(in);
    }
    if (!out.ok) {
        ui->AppID->setText(out.appId);
        MsgBox(out.refused ? out.error : ApplicationSaveErrorMessage(out.error), MsgCritical, caption());
        if (QWidget* w = findChild<QWidget*>(out.field); w && !out.field.isEmpty() && w->isEnabled()) w->setFocus();
        return false;
    }
    ui->AppID->setText(out.appId);
    return true;
}

// ---- Parties ----

void LoanAppFrm::ListApplicationCustomers()
{
    BusyCursor busy;
    QVector<ApplicationParty> parties;
    try {
        parties = ::ListApplicationCustomers(ui->AppID->text());
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, caption());
    }
    ui->DG->setRowCount(0);
    ui->DG->setRowCount(int(parties.size()));
    for (int r = 0; r < parties.size(); ++r) {
        const ApplicationParty& p = parties.at(r);
        const QStringList cells = {p.custId, p.custName, p.appType, p.relationship};
        for (int c = 0; c < cells.size(); ++c) setCell(ui->DG, r, c, cells.at(c), false);
    }
}

void LoanAppFrm::Command1_Click()
{
    if (ui->AppID->text().isEmpty() || ui->LinkCust->text().isEmpty()) return;
    if (ui->LinkRelation->text().isEmpty()) {
        MsgBox(QStringLiteral("Relationship is require"), MsgCritical, caption());
        ui->LinkRelation->setFocus();
        return;
    }
    if (ui->LinkType->currentIndex() < 0) {
        MsgBox(QStringLiteral("Applicant / Guarantor is required"), MsgCritical, caption());
        ui->LinkType->setFocus();
        return;
    }
    QString error;
    {
        BusyCursor busy;
        error = LinkCustomerApplication(ui->AppID->text(), ui->LinkCust->text(), ui->LinkType->currentText(),
                                        ui->LinkRelation->text());
    }
    if (error.isEmpty()) {
        ListApplicationCustomers();
        MsgBox(QStringLiteral("Update done"), MsgInformation, caption());
    } else {
        MsgBox(QStringLiteral("an error occur during update application") + QChar(10) + error, MsgCritical, caption());
    }
    ui->LinkCust->clear();
    ui->LinkType->setCurrentIndex(-1);
    ui->LinkRelation->clear();
}

void LoanAppFrm::DG_DblClick(int row)
{
    if (row < 0 || row >= ui->DG->rowCount() || !ui->DG->item(row, 0)) return;
    const QString code = ui->DG->item(row, 0)->text();
    if (code == ui->CustID->text()) {
        MsgBox(QStringLiteral("Main Applicant cannot be removed"), MsgCritical, caption());
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure want to remove Customer ") + code + QStringLiteral(" ?"),
               MsgYesNo | MsgExclamation, caption()) != MsgResYes)
        return;
    QString error;
    try {
        RemoveApplicationLink(ui->AppID->text(), code);
    } catch (const DbError& e) {
        error = e.text();
    }
    if (!error.isEmpty()) MsgBox(QStringLiteral("an error occur during process") + QChar(10) + error, MsgCritical, QStringLiteral("Update1Feld"));
    ListApplicationCustomers();
    if (error.isEmpty()) MsgBox(QStringLiteral("Remove done"), MsgInformation, caption());
}

void LoanAppFrm::SearchCmd_Click()
{
    PopupParam2.clear();
    PickFromLookup(this, QStringLiteral("CustPop"));
    if (!HandOverText.isEmpty()) ui->LinkCust->setText(HandOverText);
    HandOverText.clear();
}

bool LoanAppFrm::LinkCust_LostFocus()
{
    const QString code = ui->LinkCust->text();
    if (code.isEmpty()) return true;
    bool found = false;
    try {
        found = CustomerExists(code);
    } catch (const DbError&) {}
    if (found) return true;
    MsgBox(QStringLiteral("Customer ID ") + code + QStringLiteral(" not found"), MsgCritical, caption());
    refocus(ui->LinkCust);
    return false;
}

// ---- History and MRTA lines ----

void LoanAppFrm::setCell(QTableWidget* grid, int row, int col, const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, col, item);
}

namespace {
QString cellText(const QTableWidget* g, int row, int col)
{
    const QTableWidgetItem* i = g->item(row, col);
    return i ? i->text() : QString();
}
}

void LoanAppFrm::LoadApplicationHistory()
{
    ui->vsd->setRowCount(0);
    QVector<HistoryLine> lines;
    try {
        lines = ReadApplicationHistory(ui->AppID->text());
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, caption());
    }
    ui->vsd->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const HistoryLine& h = lines.at(r);
        setCell(ui->vsd, r, 1, h.date);
        setCell(ui->vsd, r, 2, h.desc);
        setCell(ui->vsd, r, 3, h.user);
        setCell(ui->vsd, r, 4, h.created);
    }
    RenumberHistoryLines();
}

void LoanAppFrm::LoadMrtaList()
{
    ui->vsdd->setRowCount(0);
    QVector<MrtaLine> lines;
    try {
        lines = ReadMrtaLines(ui->AppID->text());
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, caption());
    }
    ui->vsdd->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        setCell(ui->vsdd, r, 0, lines.at(r).name);
        setCell(ui->vsdd, r, 1, lines.at(r).sumInsured);
        setCell(ui->vsdd, r, 2, lines.at(r).premium);
    }
}

void LoanAppFrm::RenumberHistoryLines()
{
    for (int r = 0; r < ui->vsd->rowCount(); ++r) setCell(ui->vsd, r, 0, QString::number(r + 1) + QLatin1Char(' '), false);
}

void LoanAppFrm::stampHistoryLine(int row)
{
    for (int c = 1; c <= 2; ++c) setCell(ui->vsd, row, c, QString());
    setCell(ui->vsd, row, 3, CurrentUserID);
    QString now;
    try {
        now = GetServerDate(true);
    } catch (const DbError&) {}
    setCell(ui->vsd, row, 4, now);
}

QVector<HistoryLine> LoanAppFrm::historyLines() const
{
    QVector<HistoryLine> out;
    for (int r = 0; r < ui->vsd->rowCount(); ++r)
        out.push_back({cellText(ui->vsd, r, 1), cellText(ui->vsd, r, 2), cellText(ui->vsd, r, 3), cellText(ui->vsd, r, 4)});
    return out;
}

QVector<MrtaLine> LoanAppFrm::mrtaLines() const
{
    QVector<MrtaLine> out;
    for (int r = 0; r < ui->vsdd->rowCount(); ++r)
        out.push_back({cellText(ui->vsdd, r, 0), cellText(ui->vsdd, r, 1), cellText(ui->vsdd, r, 2)});
    return out;
}

bool LoanAppFrm::historyKey(QKeyEvent* k)
{
    QTableWidget* g = ui->vsd;
    if (g->editTriggers() == QAbstractItemView::NoEditTriggers || k->modifiers() != Qt::NoModifier) return false;
    const int row = g->currentRow();
    switch (k->key()) {
    case Qt::Key_Down:
        if (g->rowCount() > 0 && row != g->rowCount() - 1) return false;
        g->insertRow(g->rowCount());
        stampHistoryLine(g->rowCount() - 1);
        RenumberHistoryLines();
        g->setCurrentCell(g->rowCount() - 1, 1);
        return true;
    case Qt::Key_Insert: {
        const int at = row < 0 ? 0 : row;
        g->insertRow(at);
        stampHistoryLine(at);
        RenumberHistoryLines();
        g->setCurrentCell(at, 1);
        return true;
    }
    case Qt::Key_Delete:
        if (row < 0) return true;
        if (!cellText(g, row, 1).isEmpty() &&
            MsgBox(QStringLiteral("Confirm to remove ?"), MsgYesNo | MsgExclamation, caption()) != MsgResYes)
            return true;
        g->removeRow(row);
        RenumberHistoryLines();
        return true;
    default: return false;
    }
}

bool LoanAppFrm::mrtaKey(QKeyEvent* k)
{
    QTableWidget* g = ui->vsdd;
    if (k->modifiers() != Qt::NoModifier) return false;
    const int row = g->currentRow();
    switch (k->key()) {
    case Qt::Key_Insert: {
        g->insertRow(g->rowCount());
        for (int c = 0; c < 3; ++c) setCell(g, g->rowCount() - 1, c, QString());
        try {
            mrtaNames_ = MrtaInsuredNames(ui->AppID->text(), ui->CustName->text());
        } catch (const DbError&) {
            mrtaNames_ = QStringList{ui->CustName->text()};
        }
        g->setCurrentCell(g->rowCount() - 1, 0);
        return true;
    }
    case Qt::Key_Delete:
        if (row < 0) return true;
        if (MsgBox(QStringLiteral("Confirm to remove ") + cellText(g, row, 1) + QStringLiteral(" ?"),
                   MsgYesNo | MsgExclamation, caption()) == MsgResYes)
            g->removeRow(row);
        return true;
    default: return false;
    }
}

std::optional<QString> LoanAppFrm::checkHistoryCell(int col, const QString& text)
{
    if (col != 1) return text;
    if (const auto d = ParseDate(text.trimmed())) return d->toString(QStringLiteral("dd-MM-yyyy"));
    // Shown once the editor has closed.
    QMetaObject::invokeMethod(this, [this] { MsgBox(QStringLiteral("Invlaid Date"), MsgCritical, caption()); }, Qt::QueuedConnection);
    return std::nullopt;
}

std::optional<QString> LoanAppFrm::checkMrtaCell(int col, const QString& text)
{
    if (col == 0) return text;
    if (const auto m = Money::parse(text.trimmed())) return m->toDisplay();
    QMetaObject::invokeMethod(this, [this] { MsgBox(QStringLiteral("Invlaid value"), MsgCritical, caption()); }, Qt::QueuedConnection);
    return std::nullopt;
}

// ---- Prints ----

bool LoanAppFrm::runPrint(const ApplicationPrint& p)
{
    cr1_->setReportFileName(p.reportFile);
    cr1_->setSelectionFormula(p.formula);
    cr1_->setConnect(Conn2());
    cr1_->setWindowTitle(caption());
    for (int i = 0; i < p.parameters.size(); ++i) cr1_->setParameterField(i, p.parameters.at(i));
    return cr1_->run();
}

void LoanAppFrm::CmdPrint_Click()
{
    const QString code = ui->AppID->text();
    if (code.isEmpty()) return;
    if (MsgBox(QString::fromLatin1(kApplicationPrintQuestion), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
    ApplicationPrint p;
    try {
        p = ApplicationFormPrint(code, ui->CustID->text());
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, caption());
        return;
    }
    runPrint(p);
}

void LoanAppFrm::SSCommand1_Click()
{
    const QString code = ui->AppID->text();
    if (code.isEmpty() || ui->AppStatus2->currentText() != QLatin1String("Approved")) return;
    ApplicationPrint p;
    try {
        // The letter shows the application as stored: an approval not yet saved is not one.
        if (!FinalApprovalSaved(code)) {
            MsgBox(QString::fromLatin1(kApprovalNotSaved), MsgCritical, caption());
            return;
        }
        if (MsgBox(QString::fromLatin1(kLetterOfferQuestion), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
        p = LetterOfOfferPrint(code);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, caption());
        return;
    }
    runPrint(p);
}
