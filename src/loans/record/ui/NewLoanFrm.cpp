// The loan screen: its construction, field access, captions and key handling.
#include "loans/record/ui/NewLoanFrm.h"
#include "core/ui/controltext.h"
#include "ui_NewLoanFrm.h"
#include "core/ui/firstbox.h"
#include "core/globals.h"
#include "core/ui/captions.h"
#include "core/ui/menuactions.h"
#include "core/ui/tabkeys.h"
#include "loans/record/loanload.h"
#include "loans/parties/ui/LoanPartiesPart.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>

namespace {
const QStringList kPaymentHeadersZh = {"号", "还账代号", "收据号码", "还账日期", "还账数额", "还本", "还利", "余额",
                                       "备忘录"};
const QStringList kScheduleHeadersZh = {"期", "还账日期", "应付", "本钱", "利息", "总还款", "已还本", "已还利",
                                        "每期余额", "余额", "额外还款"};

void setHeaders(QTableWidget* g, const QStringList& heads)
{
    g->setColumnCount(int(heads.size()));
    g->setHorizontalHeaderLabels(heads);
}
}

NewLoanFrm::NewLoanFrm(QWidget* parent) : QDialog(parent), ui(new Ui::NewLoanFrm)
{
    ui->setupUi(this);
    ui->DragLoan->addItems({"Personal Loan", "Flexi Loan"});
    ui->LoanType->addItems({"Secured", "Unsecured"});
    ui->DragIntType->addItems({"Interest Pay First", "Interest Pay Later"});
    ui->LoanPurpose->addItems({"FLAT", "REDUCING"});
    ui->TitleType->addItems({"Individual", "Master", "Strata"});
    ui->LandStatus->addItems({"Freehold", "Leasehold"});
    ui->PropertyType->addItems({"First party", "Third Party", "Assignment"});
    ui->PropertyStatus->addItems({"Completed", "Under Construction"});
    ui->ValuerFrom->addItems({"S&P", "Valuation"});
    for (int s = 0; s < 2; ++s) findChild<QComboBox*>(slotName("GuarantorGender", s))->addItems({"MALE", "FEMALE"});
    for (QComboBox* c : {ui->LoanType, ui->DragIntType, ui->TitleType, ui->LandStatus, ui->PropertyType,
                         ui->PropertyStatus, ui->ValuerFrom})
        c->setCurrentIndex(-1);
    for (int s = 0; s < 2; ++s) findChild<QComboBox*>(slotName("GuarantorGender", s))->setCurrentIndex(-1);
    ui->TitleType->setEditText(QString());

    setHeaders(ui->vsd, LoanChequeHeaders());
    setHeaders(ui->DrawDownDG, LoanDrawdownHeaders());
    setHeaders(ui->SchDG, LoanScheduleHeaders());
    setupPaymentRecords();
    setHeaders(ui->Vsd2, {"Description", "Detail", "State", "Remarks"});
    ui->InsRate2->setVisible(false);
    ui->lblInsRate2->setVisible(false);
    // Shown only: the default setting, the loaded loan or the typed rate fill it.
    ui->LateChargePerDay->setEnabled(false);
    paint(ui->LateChargePerDay, 255, 192, 192);
    ui->Command5->setVisible(false);
    ui->Command9->setVisible(false);
    ui->Command4->setVisible(HasMenuAction(QStringLiteral("PaymentFrm")));
    for (QWidget* w : findChildren<QLineEdit*>()) w->setMinimumWidth(60);

    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CmdNew, &QPushButton::clicked, this, &NewLoanFrm::CmdNew_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &NewLoanFrm::CmdClear_Click);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &NewLoanFrm::CmdPrint_Click);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &NewLoanFrm::SaveCmd_Click);
    connectScheduleGrid();
    connect(ui->SearchCmd1, &QPushButton::clicked, this, &NewLoanFrm::SearchCmd1_Click);
    connect(ui->LoanID, &QLineEdit::textChanged, this, &NewLoanFrm::LoanID_Change);
    connect(ui->LoanType, &QComboBox::currentIndexChanged, this, &NewLoanFrm::LoanType_Click);
    connect(ui->DragLoan, &QComboBox::currentIndexChanged, this, &NewLoanFrm::DragLoan_Click);
    connect(ui->CompCode, &QComboBox::currentIndexChanged, this, &NewLoanFrm::CompCode_Click);
    connect(ui->LoanBal, &QLineEdit::textChanged, ui->LoanBal2, &QLineEdit::setText);
    for (int s = 0; s < 2; ++s)
        connect(findChild<QLineEdit*>(slotName("Pic1", s)), &QLineEdit::textChanged, this, [this, s](const QString& path) {
            QPixmap p;
            findChild<QLabel*>(slotName("jpnpic", s))->setPixmap(!path.isEmpty() && p.load(path) ? p : QPixmap());
        });
    for (QWidget* w : {static_cast<QWidget*>(ui->LoanID), static_cast<QWidget*>(ui->CollateralID)})
        w->installEventFilter(this);
    // The guarantors, second applicant, attorney, side checks, application import, linked
    // windows and the checklist and cheque grids.
    new LoanPartiesPart(this);
    connectFieldRules();
    fitGridColumns();
    SkipHiddenPages(ui->SSTab1);
    Form_Load();
    FocusFirstBoxOnOpen(this);
}

NewLoanFrm::~NewLoanFrm() = default;

QString NewLoanFrm::slotName(const QString& fieldName, int slot) { return fieldName + QLatin1Char('_') + QString::number(slot); }

QWidget* NewLoanFrm::field(const QString& name) const { return findChild<QWidget*>(name); }

QString NewLoanFrm::fieldText(const QString& name) const { return ControlText(field(name)); }

void NewLoanFrm::setFieldText(const QString& name, const QString& text) { SetControlText(field(name), text); }

void NewLoanFrm::paint(QWidget* w, int r, int g, int b)
{
    w->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);").arg(r).arg(g).arg(b));
}

void NewLoanFrm::setCaptionFromMode()
{
    setWindowTitle(LoanScreenMode + QStringLiteral(" - ") + CurrentCompDesc);
    ui->LoanLBL->setText(LoanScreenMode);
}

void NewLoanFrm::fitGridColumns()
{
    for (QTableWidget* g : findChildren<QTableWidget*>()) {
        g->horizontalHeader()->setStretchLastSection(false);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
}

// A caption set in English while the screen shows Chinese (the save's mode change) gets the
// Chinese mode word.
void NewLoanFrm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowTitleChange || !ChineseLanguage) return;
    const QString title = windowTitle();
    for (const QString& mode : {LoanMode::New, LoanMode::Edit, LoanMode::Close, LoanMode::Open, LoanMode::Delete})
        if (title.startsWith(mode + QStringLiteral(" - "))) {
            setWindowTitle(LoanModeWordZh(mode) + title.mid(mode.size()));
            return;
        }
}

bool NewLoanFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == ui->CollateralID && k->key() == Qt::Key_Backspace) {
            ui->CollateralID->setCurrentIndex(-1);
            return true;
        }
        if (watched == ui->PaymentRecordDG && k->key() == Qt::Key_Delete) {
            PaymentRecordDG_KeyDown();
            return true;
        }
        if (watched == ui->LoanID && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (!ui->LoanID->text().isEmpty()) LoadLoan();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Captions ----

void NewLoanFrm::ApplyChineseCaptions()
{
    const QString word = LoanModeWordZh(LoanScreenMode);
    ui->LoanLBL->setText(word);
    setWindowTitle(word + QStringLiteral(" - ") + CurrentCompDesc);
    const QStringList tabs = {"贷款资料", "担保人 1", "担保人 2", "其他", "抵押品", "还账记录", "提款", "检查表", "支票", "反洗钱"};
    for (int i = 0; i < tabs.size(); ++i) SetChineseTabCaption(ui->SSTab1, i, tabs[i]);
    // Label33 is the title type of the collateral, not a job position.
    static const QList<QPair<const char*, const char*>> labels = {
        {"Label2", "贷款代号"},
        {"lblCompCode", "公司代号"},
        {"Label1", "顾客代号"},
        {"lblCustName", "顾客姓名"},
        {"lblCreditLimit", "信用额度"},
        {"lblTrxDate", "日期"},
        {"Label7", "还账方式 / 抵押"},
        {"Label8", "贷款计划"},
        {"Label54", "利息计算"},
        {"lblDragIntType", "利息方式"},
        {"lblNextDueDate", "下期还账日期"},
        {"lblNextCall", "下次联络"},
        {"Label4", "盖印日期"},
        {"Label71", "替代代号"},
        {"Label50", "批号"},
        {"lblLoanAmt", "贷款数额"},
        {"lblLoanAmt2", "追加前数额"},
        {"lblTopUpAmt", "追加数额"},
        {"Label35", "年利率 %"},
        {"Label48", "贷款期数"},
        {"lblLoanTerm2", "宽限期"},
        {"lblLoanTerm3", "整付期数"},
        {"Label49", "每期供款"},
        {"lblInstallmentAmt", "定期供款"},
        {"Label44", "最后供款"},
        {"Label84", "贷款余额"},
        {"Label46", "迟付年利率"},
        {"lblOfferDays", "优惠天数"},
        {"Label15", "期满后利息开始日期"},
        {"lblStopInt", "停止利息"},
        {"Label52", "印花税"},
        {"lblDepositAmt2", "按金"},
        {"Label6", "其他"},
        {"Label41", "信用查询费"},
        {"Label16", "律师费"},
        {"Label38", "手续费"},
        {"Label37", "杂费"},
        {"Label36", "总提款"},
        {"Label82", "印花证书号码"},
        {"lblBank", "银行"},
        {"lblNumberToText", "数额文字"},
        {"lblInstallmentAmt2", "储存供款"},
        {"Label19", "备忘录"},
        {"Label11", "J表还账"},
        {"lblCustID2", "第二申请人"},
        {"lblCustName2", "顾客姓名"},
        {"lblCustNIC2", "身份证 / 其他证件"},
        {"lblCustAdd12", "地址"},
        {"Label12", "认识途径"},
        {"lblLoanDuration", "期限日期"},
        {"Label14", "贷款状况"},
        {"Label10", "推销员"},
        {"Label3", "介绍人"},
        {"Label66", "介绍人佣金"},
        {"lblOwnerName", "授权书持有人"},
        {"lblInsRate2", "利率"},
        {"lblLastPayment2", "储存最后供款"},
        {"lblSIBank", "银行"},
        {"lblSIBankBranch", "分行"},
        {"lblSIBankContactPerson", "联络人"},
        {"lblSIBankContactNo", "联络号码"},
        {"lblSIBankNo", "常年指示参考号码"},
        {"lblSIBankAmt", "常年指示数额"},
        {"lblSIBankDate", "常年指示开始日期"},
        {"Label26", "抵押类型"},
        {"Label25", "抵押说明"},
        {"Label23", "抵押市值"},
        {"lblValuerName", "估价师"},
        {"lblValuationDate", "估价日期"},
        {"Label27", "强制出售价值"},
        {"lblExpectRental", "预计租金"},
        {"lblPropertyStatus", "产业状况"},
        {"lblPropertyType", "抵押方式"},
        {"lblPropertyAdd1", "产业地址"},
        {"lblBuiltUpArea", "建筑面积 (平方尺)"},
        {"lblLandArea", "土地面积 (平方尺)"},
        {"lblLandStatus", "土地状况"},
        {"lblLeaseHoldExpDate", "租赁到期日"},
        {"Label33", "地契类型"},
        {"Label32", "地契号码"},
        {"Label31", "县区"},
        {"Label30", "地段号码"},
        {"Label29", "县"},
        {"Label28", "区段号码"},
        {"Label34", "州"},
        {"lblPurchasePrice", "购买价"},
        {"Label74", "土地价值"},
        {"Label56", "土著价"},
        {"Label42", "建筑价值"},
        {"Label57", "保险公司"},
        {"Label61", "保额"},
        {"lblMRTA", "房贷保险"},
        {"Label22", "总提款"},
        {"lblTotPay", "总还款"},
        {"lblTotDiscAmt", "折扣"},
        {"lblLoanBal2", "贷款余额"},
        {"Label45", "迟利息"},
        {"lblTotInt", "已付"},
        {"lblIntBal", "余额"},
        {"lblTotCharge", "收费 / 额外还款"},
        {"SchCaption", "还账表"},
        {"PaymentRecordCaption", "还账资料"},
        {"lblAMLACode", "贷款用途"},
        {"lblAMLADesc", "详细说明"},
        {"lblGuarantorName_0", "姓名"},
        {"lblGuarantorNIC_0", "新身份证"},
        {"lblGuarantorOIC_0", "旧身份证"},
        {"lblGuarantorOthIC_0", "其他证件"},
        {"lblGuarantorRelationship_0", "关系"},
        {"lblGuarantorGender_0", "性别 / 种族"},
        {"lblGuarantorMN_0", "母亲姓名"},
        {"lblGuarantorHP1_0", "手提电话"},
        {"lblGuarantorComp_0", "公司名称"},
        {"lblGuarantorCompBiz_0", "公司行业"},
        {"lblGuarantorCompPos_0", "工作职位"},
        {"lblGuarantorCompIncome_0", "月入"},
        {"lblGuarantorCompAdd1_0", "地址"},
        {"lblGuarantorCompPostCode_0", "邮区 / 城市"},
        {"lblGuarantorCompState_0", "州"},
        {"lblGuarantorCompTel1_0", "电话 / 传真"},
        {"lblPic1_0", "相片"},
        {"lblGuarantorName_1", "姓名"},
        {"lblGuarantorNIC_1", "新身份证"},
        {"lblGuarantorOIC_1", "旧身份证"},
        {"lblGuarantorOthIC_1", "其他证件"},
        {"lblGuarantorRelationship_1", "关系"},
        {"lblGuarantorGender_1", "性别 / 种族"},
        {"lblGuarantorMN_1", "母亲姓名"},
        {"lblGuarantorHP1_1", "手提电话"},
        {"lblGuarantorComp_1", "公司名称"},
        {"lblGuarantorCompBiz_1", "公司行业"},
        {"lblGuarantorCompPos_1", "工作职位"},
        {"lblGuarantorCompIncome_1", "月入"},
        {"lblGuarantorCompAdd1_1", "地址"},
        {"lblGuarantorCompPostCode_1", "邮区 / 城市"},
        {"lblGuarantorCompState_1", "州"},
        {"lblGuarantorCompTel1_1", "电话 / 传真"},
        {"lblPic1_1", "相片"},
    };
    for (const auto& [name, zh] : labels)
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(QString::fromUtf8(zh));
    ui->SIFrame->setTitle(QStringLiteral("[ 常年指示 ]"));
    ui->F2->setTitle(QStringLiteral("抵押品"));
    ui->SchDG->setHorizontalHeaderLabels(kScheduleHeadersZh);
    ui->PaymentRecordDG->setHorizontalHeaderLabels(kPaymentHeadersZh);
    for (const char* n : {"ChargesDG2", "ChargesDG"}) {
        if (auto* g = findChild<QTableWidget*>(QLatin1String(n)))
            g->setHorizontalHeaderLabels({"代号", "日期", "数额", "发生日期", "说明", "类别"});
        if (auto* l = findChild<QLabel*>(QLatin1String(n) + QStringLiteral("Caption")))
            l->setText(QStringLiteral("罚利息及其他收费 / 还账及贷项通知单"));
    }
    ui->DrawDownDG->setHorizontalHeaderLabels({"代号", "日期", "数额", "用户", "收款人", "备忘录"});
    ui->vsd->setHorizontalHeaderLabels({"号", "日期", "支票号码", "银行", "数额", "还账代号", "还账日期"});
    static const QList<QPair<const char*, const char*>> buttons = {
        {"SpecialSch", "特别还账表"}, {"SchChanged", "新还账表"}, {"AgreementPrint", "合约"},
        {"Command5", "计算利息"}, {"Command3", "计算供款"}, {"Command9", "计算数额"},
        // The picture buttons (English "...") get a letter with their Chinese text.
        {"CalSearch", "日历(&G)"}, {"CalSearch2", "日历(&E)"}, {"SearchCmd1", "找贷款(&O)"}, {"SearchCmd2", "找顾客(&U)"},
        {"CmdGetGuarantor_0", "从顾客"}, {"CmdGetGuarantor_1", "从顾客"}, {"GetPic_0", "拿相片"}, {"GetPic_1", "拿相片"}, {"CmdNew", "新贷款"},
        {"SaveCmd", "储存"}, {"Command4", "新还账"}, {"cmdInvoice", "发票"}, {"CmdClear", "重新"}, {"CmdPrint", "打印"}, {"Command1", "返回"},
        {"Command8", "还账表"}};
    for (const auto& [name, zh] : buttons) SetChineseCaption(findChild<QAbstractButton*>(QString::fromLatin1(name)), QString::fromUtf8(zh));
    // The save button's mode caption keeps its own word.
    if (LoanScreenMode == LoanMode::Delete) SetChineseCaption(ui->SaveCmd, QStringLiteral("删除"));
    else if (LoanScreenMode == LoanMode::Close) SetChineseCaption(ui->SaveCmd, QStringLiteral("结束"));
    else if (LoanScreenMode == LoanMode::Open) SetChineseCaption(ui->SaveCmd, QStringLiteral("重开"));
}
