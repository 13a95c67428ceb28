// The customer screen: its construction, field access, captions and key handling.
#include "customers/ui/NewCustFrm.h"
#include "core/ui/controltext.h"
#include "ui_NewCustFrm.h"
#include "core/ui/firstbox.h"
#include "core/globals.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/captions.h"
#include "core/ui/screenrules.h"
#include "customers/ui/NewCustFrm_loans.h"
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {
const QStringList kStatuses = {"ACTIVE", "BAD DEBT", "BLACKLIST", "REJECT", "KIV", "AMLA"};
}

NewCustFrm::NewCustFrm(QWidget* parent) : QDialog(parent), ui(new Ui::NewCustFrm)
{
    ui->setupUi(this);
    saveCaption_ = ui->SaveCmd->text();
    ui->CustStatus->addItems(kStatuses);
    ui->OldCode->addItems({"Bumi", "Non Bumi", "Foreigner"});
    ui->OldCode->setCurrentIndex(-1);
    ui->OldCode->setEnabled(false);
    for (int i = 0; i <= 20; ++i) ui->CustChild->addItem(QString::number(i));
    ui->PreLanguage->addItems({"", "English", "BM", "Mandarin"});
    ui->MaritalStatus->addItems({"", "SINGLE", "IN RELATIONSHIP", "ENGAGED", "MARRIED", "DIVORCED", "WIDOW"});
    ui->HouseStatus->addItems({"", "RENT", "OWNER", "GOVERNMENT", "EMPLOYER", "PARENT", "MORTGAGE"});
    ui->BankCagaran->addItems({"", "MOTHER", "FATHER", "SPOUSE", "SISTER", "BROTHER"});
    ui->WargaNegara->addItems({"", "MALAYSIAN"});
    ui->JobType->addItems({"Main Applicant", "Co-Applicant", "Guarantor"});
    ui->Academic->addItems({"", "Primary", "Secondary", "Certificate", "Diploma", "Pre-U Level/A Level", "Degree",
                            "Master", "Doctorate"});
    ui->CreditLimitType->addItems({"", "Full Settled", "Installment"});
    ui->LinkType->addItems({"Applicant", "Guarantor", "Chargor"});
    for (QComboBox* c : {ui->PreLanguage, ui->MaritalStatus, ui->JobType, ui->CreditLimitType, ui->LinkType})
        c->setCurrentIndex(-1);
    ui->CustCompPos->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z ]*")), ui->CustCompPos));
    ui->CompNo->setEnabled(false);
    ui->CreditLimit->setEnabled(false);
    ui->CreditLimitType->setEnabled(false);
    ui->RefLV->setSelectionMode(QAbstractItemView::SingleSelection);
    paint(ui->CustID, 255, 255, 192);

    connect(ui->SaveCmd, &QPushButton::clicked, this, &NewCustFrm::SaveCmd_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &NewCustFrm::CmdClear_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &NewCustFrm::CancelCmd_Click);
    connect(ui->CmdDelete, &QPushButton::clicked, this, &NewCustFrm::CmdDelete_Click);
    connect(ui->CalSearch, &QPushButton::clicked, this, &NewCustFrm::CalSearch_Click);
    connect(ui->Command1, &QPushButton::clicked, this, [this] { PickDateInto(ui->StartWorkDate); });
    connect(ui->Command8, &QPushButton::clicked, this, [this] { PickDateInto(ui->EndWorkDate); });
    connect(ui->Command2, &QPushButton::clicked, this, &NewCustFrm::Command2_Click);
    // The identity-card buttons: customer, spouse, referrer (NewCustFrm_card.cpp).
    const QList<QPushButton*> cardButtons = {ui->cmdCardReader_0, ui->cmdCardReader_1, ui->cmdCardReader_2};
    for (int i = 0; i < cardButtons.size(); ++i)
        connect(cardButtons[i], &QPushButton::clicked, this, [this, i] { cmdCardReader_Click(i); });
    connect(ui->ECust, &QPushButton::clicked, this, &NewCustFrm::ECust_Click);
    connect(ui->AddEditCmd, &QPushButton::clicked, this, &NewCustFrm::AddEditCmd_Click);
    connect(ui->Command22, &QPushButton::clicked, this, &NewCustFrm::Command22_Click);
    connect(ui->Command21, &QPushButton::clicked, this, &NewCustFrm::Command21_Click);
    connect(ui->RefLV, &QTreeWidget::itemClicked, this, &NewCustFrm::RefLV_Click);
    connect(ui->AreaCode, &QComboBox::currentIndexChanged, this, &NewCustFrm::AreaCode_Click);
    connect(ui->CompCode, &QComboBox::currentIndexChanged, this, &NewCustFrm::CompCode_Click);
    connect(ui->CustStatus, &QComboBox::currentIndexChanged, this, &NewCustFrm::CustStatus_Click);
    connect(ui->CustID, &QLineEdit::textChanged, this, &NewCustFrm::CustID_Change);
    connect(ui->RefererOIC, &QLineEdit::textChanged, this, &NewCustFrm::RefererOIC_Change);
    const QList<QLineEdit*> pics = {ui->Pic1, ui->Pic2, ui->Pic3, ui->Pic4, ui->Pic5, ui->Pic6};
    for (int i = 0; i < pics.size(); ++i)
        connect(pics[i], &QLineEdit::textChanged, this, [this, i] { PicChanged(i + 1); });
    connect(&Timer1, &QTimer::timeout, this, &NewCustFrm::Timer1_Timer);


    // ---- Loan tab, photo slots, documents grid, applications and the linked import ----
    connectScreenParts();
    connectCapture();
    // ---- end ----

    connectFieldRules();
    // Keys of the code box and of the two lists that Backspace empties.
    for (QWidget* w : {static_cast<QWidget*>(ui->CustID), static_cast<QWidget*>(ui->CustSpouseGender),
                       static_cast<QWidget*>(ui->PreLanguage)})
        w->installEventFilter(this);
    TabMovesFocus(this);
    LimitToColumns(this, QStringLiteral("CustMast"));
    LimitToColumns(this, QStringLiteral("RefererMast"));
    Form_Load();
    FocusFirstBoxOnOpen(this);
}

NewCustFrm::~NewCustFrm() = default;

QWidget* NewCustFrm::field(const QString& name) const { return findChild<QWidget*>(name); }

QString NewCustFrm::fieldText(const QString& name) const { return ControlText(field(name)); }

void NewCustFrm::setFieldText(const QString& name, const QString& text) { SetControlText(field(name), text); }

void NewCustFrm::paint(QWidget* w, int r, int g, int b)
{
    // Black text also while the box is disabled (a new customer's code, a locked status).
    w->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); color: rgb(0, 0, 0);").arg(r).arg(g).arg(b));
}

void NewCustFrm::setCaptionFromMode()
{
    setWindowTitle(CustomerScreenMode + QStringLiteral(" - ") + CurrentCompDesc);
    const QString english = CustomerScreenMode == QLatin1String("Delete Customer") ? QStringLiteral("&Delete") : saveCaption_;
    // The Chinese caption names the button the same in every mode, with the mode's letter.
    ui->SaveCmd->setText(ChineseLanguage ? ChineseCaption(QStringLiteral("储存"), english) : english);
}

// ---- Captions ----

void NewCustFrm::SetCustomerTypeCaptions(bool company)
{
    if (ChineseLanguage) {
        ui->Label19->setText(company ? QStringLiteral("联络人") : QStringLiteral("顾客外名"));
        ui->SSTab1->setTabText(0, company ? QStringLiteral("借贷人资料") : QStringLiteral("个人资料"));
        ui->SSTab1->setTabText(1, QStringLiteral("公司资料"));
        return;
    }
    ui->Label19->setText(company ? QStringLiteral("Person Contact") : QStringLiteral("Nick Name"));
    ui->SSTab1->setTabText(0, company ? QStringLiteral("Borrower") : QStringLiteral("Personal"));
    ui->SSTab1->setTabText(1, company ? QStringLiteral("Company Info") : QStringLiteral("Employer Info"));
    ui->Label58->setText(company ? QStringLiteral("Start Operate Date") : QStringLiteral("Start Working Date"));
}

void NewCustFrm::ApplyChineseCaptions()
{
    const QString mode = CustomerScreenMode;
    const QString title = mode == QLatin1String("New Customer") ? QStringLiteral("新顾客资料")
                        : mode == QLatin1String("Delete Customer") ? QStringLiteral("刪除顾客资料")
                                                                    : QStringLiteral("顾客资料");
    ui->CustLbl->setText(title);
    setWindowTitle(title + QStringLiteral(" - ") + CurrentCompDesc);
    const QStringList tabs = {"个人资料", "公司资料", "配偶人資料", "顾客相照", "贷款资料", "参考人资料"};
    for (int i = 0; i < tabs.size(); ++i) SetChineseTabCaption(ui->SSTab1, i, tabs[i]);
    // Label12, Label60, Label6 and Label42 name their own fields (the older texts named
    // other fields: area, turnover, customer class, refund name).
    static const QList<QPair<const char*, const char*>> labels = {
        {"Label16", "顾客代号"}, {"Label2", "公司代号"}, {"Label3", "顾客姓名"}, {"Label19", "顾客外名"},
        {"Label4", "新/旧身份証"}, {"Label21", "性别/种族"}, {"Label5", "地址"}, {"Label12", "学历"},
        {"Label7", "电话/传真"}, {"Label8", "手提电话"}, {"Label1", "日期"}, {"Label9", "公司名称"},
        {"Label20", "公司行业"}, {"Label22", "工作职位"}, {"Label35", "月入"}, {"Label10", "公司地址"},
        {"Label11", "公司电话"}, {"Label24", "公司传真"}, {"Label29", "公司种类"}, {"Emplbl", "雇主"},
        {"Label58", "开始工作"}, {"Label60", "工作准证到期"}, {"Label6", "可用额度"}, {"Label55", "书信地址"},
        {"Label40", "卡号码"}, {"Label14", "卡密码"}, {"Label53", "抵押"}, {"Label41", "退款银行"},
        {"Label42", "唯一参考号码"}, {"Label56", "备忘录"}, {"Label23", "配偶人姓名"}, {"Label25", "新身份証"},
        {"Label34", "旧身份証"}, {"Label26", "公司名称"}, {"Label27", "公司行业"}, {"Label33", "工作职位"},
        {"Label30", "月入"}, {"Label28", "公司地址"}, {"Label31", "公司电话/传真"}, {"Label32", "手提电话"},
        {"Label39", "小孩"}, {"Label15", "书信地址"}, {"Label63", "州"}, {"Label37", "车牌号码"},
        {"Label38", "气车款式"}, {"Label18", "顾客代号"}, {"Label36", "总額 / 本钱"}, {"Label57", "余额 / 亏盈"},
        {"Label68", "利息余额"}, {"Label69", "迟利息余额"}, {"Label47", "姓名"}, {"Label48", "新身份証"},
        {"Label46", "关系"}, {"Label49", "公司名称"}, {"Label17", "工作职位"}, {"Label54", "旧身份証"},
        {"Label50", "屋主"}, {"Label52", "月入"}, {"Label51", "地址"}, {"Label44", "电话/传真"},
        {"Label45", "手提电话"}, {"Label43", "电子邮件"}, {"Label64", "屋主"}, {"Label66", "婚姻"},
        {"Label65", "公民"},
        {"lblCustStatus", "状况"}, {"lblUserID", "用户"}, {"lblAreaCode", "顾客类型"},
        {"lblOldCode", "土著 / 公司注册号码"}, {"lblCustPostCode", "邮区 / 城市"}, {"lblJobType", "工作类型"},
        {"lblMotherName", "母亲姓名"}, {"lblemail", "电子邮件"}, {"lblPreLanguage", "首选语言"},
        {"lblCreditLimit", "信用额度"}, {"lblCustCompPostCode", "邮区"}, {"lblCustCompName2", "前公司"},
        {"lblCustCompPos2", "前职位"}, {"lblCustCompWork2", "服务年数"}, {"lblSalaryDate", "发薪日"},
        {"lblCustSpouseDOB", "性别/种族/生日"}, {"lblCustSpouseemail", "电子邮件"},
        {"lblCustSpouseCompPostCode", "邮区 / 城市"}, {"lblCustSpouseCompState", "州"},
        {"lblPic6", "配偶身份证相片"}, {"lbljpnpic", "身份证相片"}, {"lblPic1", "相片 1"}, {"lblPic2", "相片 2"},
        {"lblPic3", "相片 3"}, {"lblPic4", "相片 4"}, {"lblPic5", "相片 5"},
        {"lblvsd3", "F3 - 浏览文件 / F4 - 摄像头"}, {"lblAppDG", "申请资料"}, {"lblLinkApp", "连接申请"},
        {"lblRefererCompBiz", "公司行业"}, {"lblRefererCompAdd2", "性别"}, {"lblRefererCompAdd3", "种族"}};
    for (const auto& [name, zh] : labels)
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(QString::fromUtf8(zh));
    ui->HideSettledLoan->setText(QStringLiteral("隐藏清账"));
    for (QPushButton* b : {ui->Command3, ui->Command4, ui->Command5, ui->Command6, ui->Command7})
        SetChineseCaption(b, QStringLiteral("找"));
    ApplyLoanGridFormat(ui->vsd, CustomerLoanGridFormat(true));
    auto setHeaders = [](QTableWidget* grid, const QStringList& heads) {
        for (int i = 0; i < heads.size() && i < grid->columnCount(); ++i)
            grid->setHorizontalHeaderItem(i, new QTableWidgetItem(heads[i]));
    };
    const QStringList refHeaders = {"姓名", "新身份証名", "旧身份証", "关系", "公司名称", "公司行业", "工作职位", "月入",
                                    "地址", "性别", "种族", "电话", "传真", "手提电话", "电子邮件"};
    ui->RefLV->setHeaderLabels(refHeaders);
    ui->PaymentRecordCaption->setText(QStringLiteral("还账资料"));
    setHeaders(ui->PaymentRecordDG, {"还账代号", "收据号码", "供期数表", "还账日期", "还账数额", "还本", "还利", "罚利息",
                                     "其他收费", "折扣", "余數", "备忘录"});
    setHeaders(ui->vsd3, {"#", "说明", "文件名称", "用户", "建立日期"});
    setHeaders(ui->AppDG, {"#", "申请日期", "申请贷款", "期数", "还账方式"});
    static const QList<QPair<const char*, const char*>> buttons = {
        {"CalSearch", "日历"}, {"Command1", "日历"}, {"Command8", "日历"}, {"SaveCmd", "储存"},
        {"CmdNewLoan_1", "新贷款"}, {"CmdBuyGold", "申请"}, {"CmdClear", "重新"}, {"CancelCmd", "返回"},
        {"AddEditCmd", "添加/更改"}, {"Command22", "删除"}, {"Command21", "重新"}, {"SearchCmd", "寻找顾客"},
        {"CmdOutStanding", "读取利息余额"}, {"GetPic1", "拿相片"}, {"CmdNew", "新"}, {"CmdDelete", "删除"},
        {"ECust", "电子发票"}, {"CmdLoan", "贷款详情"}, {"CmdPay", "还账"}, {"Command2", "添加连接申请"},
        {"cmdCardReader_0", "读卡"}, {"cmdCardReader_1", "读卡"}, {"cmdCardReader_2", "读卡"}};
    for (const auto& [name, zh] : buttons)
        SetChineseCaption(findChild<QPushButton*>(QString::fromLatin1(name)), QString::fromUtf8(zh));
}

// ---- Events ----

bool NewCustFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString name = watched->objectName();
        if ((name == QLatin1String("CustSpouseGender") || name == QLatin1String("PreLanguage")) &&
            k->key() == Qt::Key_Backspace) {
            qobject_cast<QComboBox*>(watched)->setCurrentIndex(-1);
            return true;
        }
        if (name == QLatin1String("CustID") && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (CustomerScreenMode == QLatin1String("Delete Customer") || CustomerScreenMode == QLatin1String("Edit Customer")) &&
            !ui->CustID->text().isEmpty()) {
            LoadCustomer();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
