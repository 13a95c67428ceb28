// The loan screen: its construction, field access, captions and key handling.
#include "loans/record/ui/NewLoanFrm.h"
#include "core/ui/controltext.h"
#include "ui_NewLoanFrm.h"
#include "core/ui/firstbox.h"
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/tabkeys.h"
#include "loans/record/loanload.h"
#include "loans/parties/ui/LoanPartiesPart.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>

namespace {
// Builds the loan dialog once and gives the rest of the class its name-based access to the boxes.
// The constructor fills the fixed lists, connects the signals, creates the helper part and only
// then runs Form_Load, which may fill the whole screen at once. Captions come from LoanScreenMode
// through setCaptionFromMode, and changeEvent puts English mode titles into the language set.
// eventFilter catches the few keys that act on the loan as a whole before the boxes see them.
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
    // Adding entries to an empty list box selects the first one, so these go back to no choice.
    // DragLoan and LoanPurpose are left out and keep their first entry.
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

    // Closing by this button goes through reject and done, and done runs Form_Unload.
    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CmdNew, &QPushButton::clicked, this, &NewLoanFrm::CmdNew_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &NewLoanFrm::CmdClear_Click);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &NewLoanFrm::CmdPrint_Click);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &NewLoanFrm::SaveCmd_Click);
    connectScheduleGrid();
    connect(ui->SearchCmd1, &QPushButton::clicked, this, &NewLoanFrm::SearchCmd1_Click);
    connect(ui->LoanID, &QLineEdit::textChanged, this, &NewLoanFrm::LoanID_Change);
    // The lists are connected after they were filled above, so the setup does not run these
    // handlers. From here on an index changed in code runs them as well, unless the signals are
    // blocked.
    connect(ui->LoanType, &QComboBox::currentIndexChanged, this, &NewLoanFrm::LoanType_Click);
    connect(ui->DragLoan, &QComboBox::currentIndexChanged, this, &NewLoanFrm::DragLoan_Click);
    connect(ui->CompCode, &QComboBox::currentIndexChanged, this, &NewLoanFrm::CompCode_Click);
    connect(ui->LoanBal, &QLineEdit::textChanged, ui->LoanBal2, &QLineEdit::setText);
    // The picture follows the path box of its slot: an empty path or a file that does not load
    // clears the label, so the photo of an earlier loan never stays behind.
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
    // Must come after the LoanPartiesPart is created: filling the lists calls LoadLoanCheckList,
    // which looks that part up among the children and gives false without it.
    Form_Load();
    FocusFirstBoxOnOpen(this);
}

// Defined here because the header only forward-declares Ui::NewLoanFrm, and the unique_ptr needs
// the complete type to delete it.
NewLoanFrm::~NewLoanFrm() = default;

// Both slots carry a suffix, so slot 0 is Pic1_0 and not the bare name. The database columns
// follow another rule, see guarantorColumn.
QString NewLoanFrm::slotName(const QString& fieldName, int slot) { return fieldName + QLatin1Char('_') + QString::number(slot); }

// Null when no control has the name; the lock functions test for that before they use it.
QWidget* NewLoanFrm::field(const QString& name) const { return findChild<QWidget*>(name); }

QString NewLoanFrm::fieldText(const QString& name) const { return ControlText(field(name)); }

void NewLoanFrm::setFieldText(const QString& name, const QString& text) { SetControlText(field(name), text); }

// Replaces the whole style sheet of the widget, so any other style set on it is lost.
void NewLoanFrm::paint(QWidget* w, int r, int g, int b)
{
    w->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);").arg(r).arg(g).arg(b));
}

void NewLoanFrm::setCaptionFromMode()
{
    const QString word = LoanModeWord(LoanScreenMode);
    setWindowTitle(word + QStringLiteral(" - ") + CurrentCompDesc);
    ui->LoanLBL->setText(word);
}

void NewLoanFrm::fitGridColumns()
{
    // Only grids that exist when this runs are reached. The stretched last section is switched off
    // first, as it would not keep to its contents.
    for (QTableWidget* g : findChildren<QTableWidget*>()) {
        g->horizontalHeader()->setStretchLastSection(false);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
}

// A caption set with the English mode (the save's mode change) gets the mode's word of the
// language set.
void NewLoanFrm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowTitleChange) return;
    const QString title = windowTitle();
    for (const QString& mode : {LoanMode::New, LoanMode::Edit, LoanMode::Close, LoanMode::Open, LoanMode::Delete}) {
        const QString word = LoanModeWord(mode);
        // Setting the title raises this event again; the second run finds the translated word in
        // front and leaves it. With the mode "New Loan", mid(8) keeps the " - " and the company.
        if (word != mode && title.startsWith(mode + QStringLiteral(" - "))) {
            setWindowTitle(word + title.mid(mode.size()));
            return;
        }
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
        // Return is swallowed even with an empty code, otherwise the dialog would pass it to its
        // default button.
        if (watched == ui->LoanID && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (!ui->LoanID->text().isEmpty()) LoadLoan();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
