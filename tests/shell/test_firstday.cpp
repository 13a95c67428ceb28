// A new clerk's first day on a new program folder, driven by keys as a person drives it:
// first start, sign in, a customer, a flat loan and its drawdown, a payment and its receipt,
// the customer list, the daily collection, the loan found again through the lookup and its
// statement of account. Every PDF is read back as text.
#include "app/wiring.h"
#include "core/db.h"
#include "core/dbstartup.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/ui/modal.h"
#include "loans/record/ui/NewLoanFrm.h"
#include "lookup/ui/PopupFrm.h"
#include "payments/ui/PaymentFrm.h"
#include "reports/engine/ui/reportpreview.h"
#include "shell/startup.h"
#include "shell/ui/MainFrm.h"
#include "shell/ui/kestrelapp.h"
#include "core/language.h"
#include "support/pdftext.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <deque>
#include <functional>

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
QString date(const QDate& d) { return d.toString(S("dd-MM-yyyy")); }
QWidget* focused() { return QApplication::focusWidget(); }

QString describe(QWidget* w)
{
    return w ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() : S("(nothing)");
}

bool hasChinese(const QString& text)
{
    static const QRegularExpression cjk(S("[\\x{3400}-\\x{9fff}]"));
    return text.contains(cjk);
}

// The window's title or one of its captions in Chinese (some windows keep an English title).
bool showsChinese(QWidget& w)
{
    if (hasChinese(w.windowTitle())) return true;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (hasChinese(l->text())) return true;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (hasChinese(b->text())) return true;
    return false;
}

bool waitActive(QWidget* w, int ms = 2000)
{
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, ms);
}

// The lines of a PDF's text that hold the text.
QStringList linesWith(const QString& text, const QString& what)
{
    return text.split(QLatin1Char('\n')).filter(what);
}

// The windows the clerk answers, in the order they open. Each is shown and active while its
// step runs, and closed by the step; what it leaves in result() is what ShowModal returns.
class Desk {
public:
    using Step = std::function<void(QDialog&)>;
    explicit Desk(bool chinese) : chinese_(chinese)
    {
        previous_ = SetModalInterceptor([this](QDialog& d) -> std::optional<int> { return answer(d); });
    }
    ~Desk() { SetModalInterceptor(previous_); }
    void expect(const char* className, Step step) { steps_.push_back({QString::fromLatin1(className), std::move(step)}); }
    QStringList waiting() const
    {
        QStringList out;
        for (const auto& s : steps_) out << s.first;
        return out;
    }

private:
    std::optional<int> answer(QDialog& d)
    {
        const QString cls = QString::fromLatin1(d.metaObject()->className());
        if (steps_.empty() || steps_.front().first != cls) {
            ADD_FAILURE() << "A window nobody expected: " << cls.toStdString() << " \"" << d.windowTitle().toStdString() << "\"";
            return QDialog::Rejected;
        }
        Step step = std::move(steps_.front().second);
        steps_.pop_front();
        // The drawdown window has English captions only, in both languages.
        if (chinese_ && cls != QLatin1String("Drawdown"))
            EXPECT_TRUE(showsChinese(d)) << cls.toStdString() << " \"" << d.windowTitle().toStdString() << "\"";
        QPointer<QWidget> under = QApplication::activeWindow();
        d.show();
        d.activateWindow();
        if (!waitActive(&d)) ADD_FAILURE() << cls.toStdString() << " did not become active";
        step(d);
        if (d.isVisible()) {
            ADD_FAILURE() << cls.toStdString() << " is still open after its step";
            d.reject();
        }
        // As when a modal window closes: the window under it is active again.
        if (under) {
            under->activateWindow();
            QTest::qWaitFor([&under] { return !under || QApplication::activeWindow() == under; });
        }
        return d.result();
    }
    bool chinese_;
    ModalInterceptor previous_;
    std::deque<std::pair<QString, Step>> steps_;
};

// Presses Tab until the box has the focus (a grid's Tab walks its cells first).
bool tabTo(QWidget* box, int limit = 80)
{
    if (!box) return false;
    QStringList seen;
    for (int i = 0; i < limit && focused() != box; ++i) {
        QWidget* from = focused();
        seen << describe(from);
        auto* grid = qobject_cast<QAbstractItemView*>(from);
        const QModelIndex cell = grid ? grid->currentIndex() : QModelIndex();
        QTest::keyClick(from ? from : box->window(), Qt::Key_Tab);
        if (focused() == from && (!grid || grid->currentIndex() == cell)) break; // held where it is
    }
    if (focused() != box) {
        ADD_FAILURE() << "Tab never reached " << describe(box).toStdString() << "; it went " << seen.join(S(", ")).toStdString();
        return false;
    }
    return true;
}

// Tab to the box, type over its text, and leave it with Tab.
void typeInto(QWidget* box, const QString& text, bool leave = true)
{
    if (!tabTo(box)) return;
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
    QTest::keyClicks(box, text);
    if (leave) QTest::keyClick(box, Qt::Key_Tab);
}

// Presses the button's Alt letter, read from its caption, in its window.
void pressCommand(QWidget& win, const char* button)
{
    auto* b = win.findChild<QAbstractButton*>(QString::fromLatin1(button));
    if (!b) {
        ADD_FAILURE() << "no button " << button << " in " << win.metaObject()->className();
        return;
    }
    const QKeySequence letter = QKeySequence::mnemonic(b->text());
    if (letter.isEmpty()) {
        ADD_FAILURE() << button << " \"" << b->text().toStdString() << "\" has no Alt letter";
        return;
    }
    if (!waitActive(win.window())) {
        ADD_FAILURE() << "the window of " << button << " is not in front: " << describe(QApplication::activeWindow()).toStdString();
        return;
    }
    QTest::keyClick(focused() ? focused() : &win, letter[0].key(), Qt::AltModifier);
    QTest::qWait(150); // the animated click
}

template <class T = QWidget> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c) ADD_FAILURE() << "no control " << name << " in " << w.metaObject()->className();
    return c;
}

// The preview the last command opened, saved through its "Save as PDF" button and the file
// dialog, then closed with Esc. The PDF's text; empty when there was none.
QString previewToPdf(const QString& file)
{
    ReportPreviewWindow* preview = nullptr;
    QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ReportPreviewWindow*>(w); p && p->isVisible()) preview = p;
        return preview != nullptr;
    }, 3000);
    if (!preview) {
        ADD_FAILURE() << "no preview for " << file.toStdString();
        return QString();
    }
    if (!waitActive(preview)) ADD_FAILURE() << "the preview is not in front: " << describe(QApplication::activeWindow()).toStdString();
    if (ChineseLanguage) EXPECT_TRUE(hasChinese(preview->findChild<QAction*>(S("SavePdfAction"))->text()));
    auto* bar = preview->findChild<QToolBar*>(S("PreviewToolBar"));
    QWidget* save = bar ? bar->widgetForAction(preview->findChild<QAction*>(S("SavePdfAction"))) : nullptr;
    if (!save) {
        ADD_FAILURE() << "no Save as PDF button";
        return QString();
    }
    // The file dialog: the file's name typed into its name box, then Enter.
    bool answered = false;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dlg ? dlg->findChild<QLineEdit*>(S("fileNameEdit")) : nullptr;
        if (answered || !name || !name->hasFocus()) return;
        answered = true;
        name->selectAll();
        QTest::keyClicks(name, file);
        QTest::keyClick(name, Qt::Key_Return);
    });
    answer.start();
    QTest::mouseClick(save, Qt::LeftButton);
    answer.stop();
    if (!answered) ADD_FAILURE() << "no file dialog for " << file.toStdString();
    QPointer<ReportPreviewWindow> open = preview;
    QPointer<QWidget> under = preview->parentWidget() ? preview->parentWidget()->window() : nullptr;
    QTest::keyClick(preview, Qt::Key_Escape);
    if (!QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 2000)) ADD_FAILURE() << "the preview stayed open";
    // As the desktop does: the window it stood over is active again.
    if (under) {
        under->activateWindow();
        QTest::qWaitFor([&] { return !under || QApplication::activeWindow() == under; });
    }
    if (!QFile::exists(file)) {
        ADD_FAILURE() << "no PDF " << file.toStdString();
        return QString();
    }
    return PdfText(file);
}
}

// The engine comes from KESTREL_TEST_BACKEND; the parameter is the workstation's language.
class FirstDay : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (CurrentTestBackend() == TestBackend::PostgreSQL && TestServerConnectionString().isEmpty())
            GTEST_SKIP() << "no PostgreSQL test server (KESTREL_PG_CONNSTR)";
        ResetProcessValues();
        InitShellResources();
        WireKestrel(); // the program's screens and start-up jobs, as main() registers them
        chinese_ = GetParam();
        r_.takeFocus(true); // each message box takes the focus, as on the desktop
        // The program folder named by the start-up's folder argument.
        home_ = ResolveProgramFolder({S("kestrel"), S("--home"), dir_.filePath(S("Kestrel"))}, QCoreApplication::applicationDirPath());
    }
    void TearDown() override
    {
        desk_.reset();
        CloseDatabases();
        ResetProcessValues();
        SetLanguage(false);
        SetLanguage(false);
        dbs_.reset();
    }

    // A new program folder as the first start makes it; the language in line 4 of company.ini
    // and, on PostgreSQL, a new database in line 6 and the audit log's in kestrel.ini.
    void prepareFolder()
    {
        QString err;
        firstStart_ = PrepareProgramFolder(home_, QString::fromLatin1(SampleFilesFolder), &err);
        ASSERT_TRUE(firstStart_) << err.toStdString();
        QFile f(home_ + S("/company.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        f.close();
        ASSERT_GE(lines.size(), 10);
        lines[3] = chinese_ ? S("1") : S("0");
        if (CurrentTestBackend() == TestBackend::PostgreSQL) {
            lines[5] = dbs_->newDataSource(S("firstday"), &err);
            ASSERT_FALSE(lines[5].isEmpty()) << err.toStdString();
            const QString audit = dbs_->newDataSource(S("firstdaylogs"), &err);
            ASSERT_FALSE(audit.isEmpty()) << err.toStdString();
            ReportPath = home_;
            ASSERT_TRUE(SetInstallSetting(S("AuditDataSource"), audit, &err)) << err.toStdString();
        }
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(QLatin1Char('\n')).toUtf8());
    }

    void signIn(QDialog& d)
    {
        QTest::keyClicks(focused(), S("ADMIN"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::keyClicks(focused(), S("admin"));
        pressCommand(d, "CmdOK");
    }

    void newCustomer(QDialog& d)
    {
        typeInto(child(d, "CustName"), S("TAN AH KOW"));
        typeInto(child(d, "CustNIC"), S("800101-14-5555"));
        typeInto(child(d, "CustGender"), S("MALE"));
        typeInto(child(d, "CustRace"), S("CHINESE"));
        r_.clear();
        r_.answer(MsgResYes);
        pressCommand(d, "SaveCmd");
        EXPECT_EQ(r_.prompts().size(), 2) << r_.texts().join(S(" | ")).toStdString();
        EXPECT_TRUE(r_.lastText().contains(S("HQ0001"))) << r_.lastText().toStdString();
        pressCommand(d, "CancelCmd");
    }

    // A flat loan of 10,000.00 at 12 per cent a year over 12 months, then its drawdown.
    void newLoan(QDialog& d)
    {
        auto& f = static_cast<NewLoanFrm&>(d);
        typeInto(child(d, "CustID"), S("HQ0001"));
        EXPECT_EQ(f.fieldText(S("CustName")), S("TAN AH KOW"));
        typeInto(child(d, "TrxDate"), today_.toString(S("ddMMyyyy")));
        EXPECT_EQ(f.fieldText(S("NextDueDate")), date(firstDue_));
        typeInto(child(d, "LoanAmt"), S("10000"));
        typeInto(child(d, "InsRate"), S("12"));
        typeInto(child(d, "LoanTerm"), S("12"));
        EXPECT_EQ(f.fieldText(S("LoanBal")), S("11,200.00"));
        EXPECT_EQ(f.fieldText(S("FirstPayment")), S("933.33"));
        EXPECT_EQ(f.fieldText(S("InstallmentAmt")), S("933.33"));
        EXPECT_EQ(f.fieldText(S("LastPayment")), S("933.37"));
        r_.clear();
        r_.answer(MsgResYes);
        pressCommand(d, "SaveCmd");
        EXPECT_EQ(r_.prompts().size(), 2) << r_.texts().join(S(" | ")).toStdString();
        EXPECT_EQ(f.fieldText(S("LoanID")), S("HQ0001-001")) << r_.texts().join(S(" | ")).toStdString();
        if (chinese_) EXPECT_TRUE(hasChinese(d.windowTitle())) << d.windowTitle().toStdString();

        desk_->expect("Drawdown", [this](QDialog& w) { drawdown(w); });
        pressCommand(d, "SSCommand2");
        EXPECT_EQ(f.fieldText(S("PayOutAmt")), S("10,000.00"));
        pressCommand(d, "Command1");
    }

    // The whole loan paid out in cash to the borrower; the window closes after the save.
    void drawdown(QDialog& d)
    {
        EXPECT_EQ(child<QLineEdit>(d, "DrawDownAmt")->text(), S("10,000.00"));
        EXPECT_EQ(child<QLineEdit>(d, "TrxDate")->text(), date(today_));
        EXPECT_EQ(child<QLineEdit>(d, "Payee")->text(), S("TAN AH KOW"));
        typeInto(child(d, "Bank"), S("CASH"));
        r_.clear();
        r_.answer(MsgResYes);
        pressCommand(d, "SaveCmd");
        EXPECT_EQ(r_.prompts().size(), 2) << r_.texts().join(S(" | ")).toStdString();
    }

    // One instalment paid in cash today, and its receipt.
    void payment(QDialog& d)
    {
        auto& f = static_cast<PaymentFrm&>(d);
        typeInto(child(d, "LoanID"), S("HQ0001-001"));
        EXPECT_EQ(f.fieldText(S("CustName")), S("TAN AH KOW"));
        EXPECT_EQ(f.fieldText(S("PayableAmt")), S("933.33"));
        EXPECT_EQ(f.fieldText(S("OldLoanBal")), S("11,200.00"));
        typeInto(child(d, "PayDate"), today_.toString(S("ddMMyyyy")));
        typeInto(child(d, "TotPay"), S("933.33"));
        EXPECT_EQ(f.fieldText(S("PayAmt")), S("933.33"));
        EXPECT_EQ(f.fieldText(S("NewLoanBal")), S("10,266.67"));
        r_.clear();
        r_.answer(MsgResYes);
        pressCommand(d, "SaveCmd");
        EXPECT_EQ(r_.prompts().size(), 2) << r_.texts().join(S(" | ")).toStdString();
        EXPECT_EQ(f.fieldText(S("PayID")), S("HQ0001-001-001")) << r_.texts().join(S(" | ")).toStdString();
        r_.clear();
        pressCommand(d, "CmdPrint");
        receipt_ = previewToPdf(dir_.filePath(S("receipt.pdf")));
        EXPECT_TRUE(r_.prompts().isEmpty()) << r_.texts().join(S(" | ")).toStdString();
        pressCommand(d, "Command1");
    }

    // A report of today from the report window: the dates typed, printed, saved as PDF.
    void reportOfToday(QDialog& d, const char* pdf, QString* text)
    {
        QTest::keyClicks(focused(), date(today_)); // the window opens in Date From
        typeInto(child(d, "DateTo"), date(today_));
        r_.clear();
        pressCommand(d, "SaveCmd");
        *text = previewToPdf(dir_.filePath(QString::fromLatin1(pdf)));
        pressCommand(d, "CancelCmd");
    }

    // The loan found through the lookup by its borrower's name, then its statement of account.
    void findLoanAndPrintStatement(QDialog& d)
    {
        auto& f = static_cast<NewLoanFrm&>(d);
        desk_->expect("PopupFrm", [this](QDialog& w) { lookup(w); });
        tabTo(child(d, "SearchCmd1"));
        QTest::keyClick(focused(), Qt::Key_Space);
        EXPECT_EQ(f.fieldText(S("LoanID")), S("HQ0001-001"));
        EXPECT_EQ(f.fieldText(S("CustName")), S("TAN AH KOW"));
        EXPECT_EQ(Money::parse(f.fieldText(S("LoanBal"))), Money::parse(S("10266.67"))) << f.fieldText(S("LoanBal")).toStdString();
        EXPECT_EQ(f.fieldText(S("NextDueDate")), date(secondDue_));
        EXPECT_EQ(f.fieldText(S("PayOutAmt")), S("10,000.00"));

        desk_->expect("frmPrinting", [this](QDialog& w) { documents(w); });
        pressCommand(d, "CmdPrint");
        pressCommand(d, "Command1");
    }

    void lookup(QDialog& d)
    {
        typeInto(child(d, "SearchString"), S("TAN AH"), false);
        QTest::keyClick(focused(), Qt::Key_Return);
        auto* grid = child<QTableWidget>(d, "PopUpDG");
        ASSERT_EQ(grid->rowCount(), 1);
        tabTo(grid);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(static_cast<PopupFrm&>(d).picked(), S("HQ0001-001"));
    }

    // The loan's documents: the statement of account ticked and shown.
    void documents(QDialog& d)
    {
        auto* grid = child<QTableWidget>(d, "vsd");
        tabTo(grid);
        const QString statement = S("Statement of Account");
        for (int i = 0; i < grid->rowCount() && grid->item(std::max(0, grid->currentRow()), 1)->text() != statement; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        ASSERT_EQ(grid->item(grid->currentRow(), 1)->text(), statement);
        QTest::keyClick(grid, Qt::Key_End);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_EQ(grid->item(grid->currentRow(), 4)->checkState(), Qt::Checked);
        // Shown on the screen, not sent to the printer: Tab to the choices, Down to the second.
        tabTo(child(d, "Option1"));
        QTest::keyClick(focused(), Qt::Key_Down);
        EXPECT_TRUE(child<QRadioButton>(d, "Option2")->isChecked());
        desk_->expect("ReportFrm", [this](QDialog& w) {
            EXPECT_EQ(child<QLineEdit>(w, "IDFrom")->text(), S("HQ0001-001"));
            EXPECT_EQ(child<QLineEdit>(w, "DateFrom")->text(), date(today_));
            r_.clear();
            pressCommand(w, "SaveCmd");
            statement_ = previewToPdf(dir_.filePath(S("statement.pdf")));
            pressCommand(w, "CancelCmd");
        });
        r_.clear();
        r_.answer(MsgResYes);
        pressCommand(d, "SaveCmd");
        pressCommand(d, "CancelCmd");
    }

    bool chinese_ = false;
    bool firstStart_ = false;
    QTemporaryDir dir_;
    QString home_;
    std::unique_ptr<TestDatabase> dbs_ = std::make_unique<TestDatabase>();
    ScriptedResponder r_;
    std::unique_ptr<Desk> desk_;
    QDate today_, firstDue_, secondDue_;
    QString receipt_, customers_, collection_, statement_;
};

TEST_P(FirstDay, AClerksFirstDay)
{
    ASSERT_NO_FATAL_FAILURE(prepareFolder());
    MainFrm m;
    ASSERT_TRUE(StartKestrel(m, home_, firstStart_)) << r_.lastText().toStdString();
    EXPECT_TRUE(r_.prompts().isEmpty()) << r_.texts().join(S(" | ")).toStdString();
    EXPECT_EQ(ChineseLanguage, chinese_);
    EXPECT_EQ(Db::kind(), CurrentTestBackend() == TestBackend::PostgreSQL ? DbKind::PostgreSQL : DbKind::SQLite);
    m.show();
    m.activateWindow();
    ASSERT_TRUE(waitActive(&m));
    desk_ = std::make_unique<Desk>(chinese_);
    // The server's date is the loan date; monthly instalments keep its day.
    today_ = ServerToday();
    firstDue_ = today_.addMonths(1);
    secondDue_ = firstDue_.addMonths(1);

    desk_->expect("UserLogin", [this](QDialog& d) { signIn(d); });
    m.showSignIn();
    ASSERT_EQ(CurrentUserID, S("ADMIN")) << r_.texts().join(S(" | ")).toStdString();

    desk_->expect("NewCustFrm", [this](QDialog& d) { newCustomer(d); });
    m.menuAction(S("NewCustMnu"))->trigger();
    const Recordset cust = OpenQuery(S("SELECT CustName, CustNIC, CustGender, CustRace, CompCode FROM CustMast WHERE CustID = 'HQ0001'"));
    ASSERT_EQ(cust.rowCount(), 1);
    EXPECT_EQ(cust.text(0, 0) + S("|") + cust.text(0, 1) + S("|") + cust.text(0, 2) + S("|") + cust.text(0, 3) + S("|") + cust.text(0, 4),
              S("TAN AH KOW|800101-14-5555|MALE|CHINESE|HQ"));

    desk_->expect("NewLoanFrm", [this](QDialog& d) { newLoan(d); });
    m.menuAction(S("NewLoanMnu"))->trigger();
    const Recordset loan = OpenQuery(S("SELECT LoanAmt, LoanBal, PayOutAmt FROM LoanMast WHERE LoanID = 'HQ0001-001'"));
    ASSERT_EQ(loan.rowCount(), 1);
    EXPECT_EQ(loan.money(0, S("LoanAmt")).toDisplay(), S("10,000.00"));
    EXPECT_EQ(loan.money(0, S("LoanBal")).toDisplay(), S("11,200.00"));
    EXPECT_EQ(loan.money(0, S("PayOutAmt")).toDisplay(), S("10,000.00"));
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM SchMast WHERE LoanID = 'HQ0001-001'")), S("12"));
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM DrawDownMast WHERE LoanID = 'HQ0001-001'")), S("1"));

    desk_->expect("PaymentFrm", [this](QDialog& d) { payment(d); });
    m.menuAction(S("NewPaymentMnu"))->trigger();
    const Recordset paid = OpenQuery(S("SELECT LoanBal, NextDueDate FROM LoanMast WHERE LoanID = 'HQ0001-001'"));
    ASSERT_EQ(paid.rowCount(), 1);
    EXPECT_EQ(paid.money(0, S("LoanBal")).toDisplay(), S("10,266.67"));
    EXPECT_EQ(paid.date(0, S("NextDueDate")).value_or(QDate()), secondDue_);
    // The receipt: what was paid, the balance left and the loan's next due date.
    EXPECT_EQ(linesWith(receipt_, S("HQ0001-001-001")).size(), 1) << receipt_.toStdString();
    EXPECT_EQ(linesWith(receipt_, S("933.33")).size(), 3) << receipt_.toStdString(); // the instalment, applied to the loan and received
    EXPECT_EQ(linesWith(receipt_, S("10,266.67")).size(), 1) << receipt_.toStdString();
    EXPECT_TRUE(receipt_.contains(date(secondDue_))) << receipt_.toStdString();

    desk_->expect("ReportFrm", [this](QDialog& d) { reportOfToday(d, "customers.pdf", &customers_); });
    m.menuAction(S("CustRptMnu"))->trigger();
    const QStringList custLines = linesWith(customers_, S("HQ0001"));
    ASSERT_EQ(custLines.size(), 1) << customers_.toStdString();
    EXPECT_TRUE(custLines[0].contains(S("TAN AH KOW")) && custLines[0].contains(S("800101-14-5555"))) << custLines[0].toStdString();

    desk_->expect("ReportFrm", [this](QDialog& d) { reportOfToday(d, "collection.pdf", &collection_); });
    m.menuAction(S("DailyReport"))->trigger();
    // The loan's row: lent and paid out; the payment's row: the instalment, the amount received
    // and the balance after it.
    const QStringList loanLines = linesWith(collection_, S("HQ0001-001 ")).filter(S("10,000.00"));
    ASSERT_EQ(loanLines.size(), 1) << collection_.toStdString();
    EXPECT_EQ(loanLines[0].count(S("10,000.00")), 2) << loanLines[0].toStdString();
    const QStringList payLines = linesWith(collection_, S("HQ0001-001-001"));
    ASSERT_EQ(payLines.size(), 1) << collection_.toStdString();
    const QStringList payCols = payLines[0].simplified().split(QLatin1Char(' '));
    EXPECT_EQ(payCols.mid(payCols.size() - 3), (QStringList{S("933.33"), S("933.33"), S("10,266.67")})) << payLines[0].toStdString();

    desk_->expect("NewLoanFrm", [this](QDialog& d) { findLoanAndPrintStatement(d); });
    m.menuAction(S("EditLoanMnu"))->trigger();
    // The statement: the drawdown, the payment and the balance the loan stands at.
    const QStringList drawLines = linesWith(statement_, S("10,000.00"));
    ASSERT_EQ(drawLines.size(), 1) << statement_.toStdString();
    EXPECT_TRUE(drawLines[0].contains(date(today_))) << drawLines[0].toStdString();
    const QStringList stmtPay = linesWith(statement_, S("HQ0001-001-001"));
    ASSERT_EQ(stmtPay.size(), 1) << statement_.toStdString();
    EXPECT_TRUE(stmtPay[0].contains(S("933.33"))) << stmtPay[0].toStdString();
    const QStringList totals = linesWith(statement_, S("11,200.00"));
    ASSERT_FALSE(totals.isEmpty()) << statement_.toStdString();
    EXPECT_EQ(totals[0].simplified(), S("11,200.00 933.33 10,266.67")) << statement_.toStdString();

    EXPECT_TRUE(desk_->waiting().isEmpty()) << desk_->waiting().join(S(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstDay, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Chinese" : "English"); });
