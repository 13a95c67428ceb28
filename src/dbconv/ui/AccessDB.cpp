/*
 * Runs the import of a legacy data file from a dialog. The constructor copies the widget pointers
 * out of the generated ui and connects the buttons; one handler picks the file, the other checks
 * the input, asks for confirmation and passes the options with progress callbacks to
 * ImportLegacyData. That call runs inside the click handler, so the window repaints only when a
 * callback processes events. After a successful import that was not expenses-only, the session's
 * CurrentCompCode and UserCompanyList are changed and the menu rights applied again.
 */
#include "dbconv/ui/AccessDB.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/prompts.h"
#include "dbconv/convert.h"
#include "core/menus.h"
#include "users/rights.h"
#include "users/signin.h"
#include "ui_AccessDB.h"
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

AccessDB::AccessDB(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::AccessDB>())
{
    ui->setupUi(this);
    // Asks for a title bar without a close button; CancelCmd and the Escape key both end in
    // reject().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Designer keeps whole points only.
    QFont tf = ui->LoanLBL->font();
    tf.setPointSizeF(26.25);
    ui->LoanLBL->setFont(tf);
    CompCode = ui->CompCode;
    FileName = ui->FileName;
    ClearData = ui->ClearData;
    ExpOpt = ui->ExpOpt;
    P1 = ui->P1;
    P2 = ui->P2;
    Command4 = ui->Command4;
    SSCommand1 = ui->SSCommand1;
    CancelCmd = ui->CancelCmd;
    CompCode->installEventFilter(this);

    chooseFile = [](QWidget* w) { return QFileDialog::getOpenFileName(w, QStringLiteral("Select Bank Text File")); };
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
}

bool AccessDB::eventFilter(QObject* o, QEvent* e)
{
    // Returning the base result lets the focus event still reach the field.
    if (o == CompCode && e->type() == QEvent::FocusOut) CompCode->setText(CompCode->text().toUpper());
    return QDialog::eventFilter(o, e);
}

void AccessDB::Command4_Click()
{
    const QString path = chooseFile(this);
    if (path.isEmpty()) return;
    setWindowTitle(QStringLiteral("Payment Report Reader - ") + path);
    FileName->setText(path);
}

void AccessDB::SSCommand1_Click()
{
    // Trimmed and upper-cased again here, because Enter can press the button while the field still
    // has the focus and the event filter has not run.
    const QString comp = CompCode->text().trimmed().toUpper();
    CompCode->setText(comp);
    if (comp.isEmpty()) {
        MsgBox(QStringLiteral("Company is required, Put HQ is you don't have any Company Code"), MsgCritical, windowTitle());
        return;
    }
    if (FileName->text().isEmpty()) {
        MsgBox(QStringLiteral("Please choose OSTREL data file"), MsgCritical, windowTitle());
        return;
    }
    // An existing code is refused only for a plain import; with either box ticked the run may work
    // on a company that is already there.
    if (!ClearData->isChecked() && !ExpOpt->isChecked() && CompanyCodeExists(comp)) {
        MsgBox(QStringLiteral("Company Code ") + comp + QStringLiteral(" existed, please use other"), MsgCritical, windowTitle());
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to process ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;

    LegacyImportOptions opt;
    opt.compCode = comp;
    opt.fileName = FileName->text();
    opt.clearData = ClearData->isChecked();
    opt.expensesOnly = ExpOpt->isChecked();
    opt.password = InstallSetting(kLegacyPasswordKey);
    LegacyImportProgress prog;
    int tick = 0;
    prog.caption = [this](const QString& c) { setWindowTitle(c); QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    prog.step = [this](int n) { P1->setValue(n); };
    prog.rowsMax = [this](int n) { P2->setMaximum(n); };
    // QProgressBar ignores a value above its maximum, hence the clamp. The tick count runs on
    // across calls, so events are handled at every 200th one; user input is left out so that no
    // button can start a second import or close the dialog meanwhile.
    prog.rows = [this, &tick](int n) {
        P2->setValue(qMin(n, P2->maximum()));
        if (++tick % 200 == 0) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const LegacyImportOutcome out = ImportLegacyData(opt, prog);
    QApplication::restoreOverrideCursor();
    if (!out.ok) {
        MsgBox(QStringLiteral("an error occur during process \r") + out.error, MsgCritical, windowTitle());
        return;
    }
    if (!opt.expensesOnly) {
        CurrentCompCode = comp;
        // The user's own companies, with the imported one.
        UserCompanyList = CompanyListFromGcc2(QueryValue(QStringLiteral("SELECT gcc2 FROM UserMast WHERE UserID=?"), {CurrentUserID}));
        // Entries are compared whole and with their quotes, so A1 is not taken as present in a
        // list that holds only "A12".
        const QString quoted = QStringLiteral("\"") + comp + QStringLiteral("\"");
        if (!UserCompanyList.split(QLatin1Char(',')).contains(quoted))
            UserCompanyList = UserCompanyList.isEmpty() ? quoted : UserCompanyList + QLatin1Char(',') + quoted;
        // The menus and the company's values follow the new sign-in company.
        bool refreshed = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = dynamic_cast<MenuState*>(w)) { ApplyMenuRights(*m); refreshed = true; }
        // With no menu window open, the call is made on a throwaway MenuFlags for its effects
        // beyond the flags.
        if (!refreshed) {
            MenuFlags flags;
            ApplyMenuRights(flags);
        }
    }
    QString done = QStringLiteral("Process completed");
    if (!out.rebuildFailures.isEmpty())
        done += QStringLiteral("\r%1 record(s) could not be rebuilt: %2").arg(out.rebuildFailures.size()).arg(out.rebuildFailures.join(QStringLiteral(", ")));
    MsgBox(done, out.rebuildFailures.isEmpty() ? MsgInformation : MsgExclamation, windowTitle());
    // Clearing must be ticked anew for each run; the early returns above leave the box as it was.
    ClearData->setChecked(false);
}

AccessDB::~AccessDB() = default;
