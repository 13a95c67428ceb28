// The customer screen: its construction, field access, captions and key handling.
#include "customers/ui/NewCustFrm.h"
#include "core/ui/controltext.h"
#include "ui_NewCustFrm.h"
#include "core/ui/firstbox.h"
#include "core/globals.h"
#include "core/ui/CalendarFrm.h"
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
    // The button's caption is kept before any mode changes it, so setCaptionFromMode can put it
    // back after "&Delete" was shown.
    saveCaption_ = ui->SaveCmd->text();
    ui->CustStatus->addItems(kStatuses);
    ui->OldCode->addItems({"Bumi", "Non Bumi", "Foreigner"});
    // Filling an empty combo box selects its first entry by itself; -1 leaves the box with no
    // choice instead of "Bumi".
    ui->OldCode->setCurrentIndex(-1);
    ui->OldCode->setEnabled(false);
    // The entries run from 0 to 20, so an entry's index equals the number of children it shows.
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
    // These start with nothing selected, not even the empty entry some of them have. The other
    // lists filled above with a leading "" start on that entry.
    for (QComboBox* c : {ui->PreLanguage, ui->MaritalStatus, ui->JobType, ui->CreditLimitType, ui->LinkType})
        c->setCurrentIndex(-1);
    // The star lets the box be empty. The validator limits what is typed; text set by code does
    // not pass through it.
    ui->CustCompPos->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z ]*")), ui->CustCompPos));
    ui->CompNo->setEnabled(false);
    ui->CreditLimit->setEnabled(false);
    ui->CreditLimitType->setEnabled(false);
    ui->RefLV->setSelectionMode(QAbstractItemView::SingleSelection);
    paint(ui->CustID, 255, 255, 192);

    // The signals are connected only after the lists are filled, because adding the first entry
    // already changes the index and would run handlers such as CustStatus_Click on a half-built
    // screen.
    connect(ui->SaveCmd, &QPushButton::clicked, this, &NewCustFrm::SaveCmd_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &NewCustFrm::CmdClear_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &NewCustFrm::CancelCmd_Click);
    connect(ui->CmdDelete, &QPushButton::clicked, this, &NewCustFrm::CmdDelete_Click);
    connect(ui->CalSearch, &QPushButton::clicked, this, &NewCustFrm::CalSearch_Click);
    // Both date buttons share one picker routine and differ only in the box that receives the
    // date.
    connect(ui->Command1, &QPushButton::clicked, this, [this] { PickDateInto(ui->StartWorkDate); });
    connect(ui->Command8, &QPushButton::clicked, this, [this] { PickDateInto(ui->EndWorkDate); });
    connect(ui->Command2, &QPushButton::clicked, this, &NewCustFrm::Command2_Click);
    // The identity-card buttons: customer, spouse, referrer (NewCustFrm_card.cpp).
    const QList<QPushButton*> cardButtons = {ui->cmdCardReader_0, ui->cmdCardReader_1, ui->cmdCardReader_2};
    // The index is captured by value, so each button keeps its own number (0 customer, 1 spouse, 2
    // referrer) after the loop ends. The order of the list therefore decides whose card is read.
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
    // The slots count from 1 while the list counts from 0, so Pic1 reports slot 1 and Pic6 slot 6.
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
    // Loading comes after the connections and key filters, so a value it changes in a connected
    // box already reaches that box's handler.
    Form_Load();
    FocusFirstBoxOnOpen(this);
}

NewCustFrm::~NewCustFrm() = default;

// Looks through all nested children by object name, so the names used by callers must match those
// in the form. An unknown name gives null, which fieldText and setFieldText pass on to the control
// helpers.
QWidget* NewCustFrm::field(const QString& name) const { return findChild<QWidget*>(name); }

QString NewCustFrm::fieldText(const QString& name) const { return ControlText(field(name)); }

void NewCustFrm::setFieldText(const QString& name, const QString& text) { SetControlText(field(name), text); }

// Setting a style sheet replaces the widget's earlier one, so only the colours of the last call
// remain.
void NewCustFrm::paint(QWidget* w, int r, int g, int b)
{
    // Black text also while the box is disabled (a new customer's code, a locked status).
    w->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); color: rgb(0, 0, 0);").arg(r).arg(g).arg(b));
}

// Puts the mode into the title as it is stored, while showModeHeading translates it; when both
// run, the later call decides the title.
void NewCustFrm::setCaptionFromMode()
{
    setWindowTitle(CustomerScreenMode + QStringLiteral(" - ") + CurrentCompDesc);
    // The Chinese caption names the button the same in every mode, with the mode's letter.
    ui->SaveCmd->setText(CustomerScreenMode == QLatin1String("Delete Customer") ? tr("&Delete", "save button") : saveCaption_);
}

// ---- Captions ----

void NewCustFrm::SetCustomerTypeCaptions(bool company)
{
    // The same labels and tabs serve persons and companies. Each text is set for both cases, so
    // switching the type back restores the earlier captions.
    ui->Label19->setText(company ? tr("Person Contact") : tr("Nick Name"));
    ui->SSTab1->setTabText(0, company ? tr("Borrower") : tr("Personal"));
    ui->SSTab1->setTabText(1, company ? tr("Company Info") : tr("Employer Info"));
    ui->Label58->setText(company ? tr("Start Operate Date") : tr("Start Working Date"));
}

void NewCustFrm::showModeHeading()
{
    // The heading and the title name the screen of the mode: a new customer, a removal or any other.
    const QString mode = CustomerScreenMode;
    const bool isNew = mode == QLatin1String("New Customer"), removing = mode == QLatin1String("Delete Customer");
    // The source text is the same three times; the second argument tells the entries apart for
    // translators, so each mode can have its own heading. Without a translation all three read
    // "Customer Profile".
    ui->CustLbl->setText(isNew      ? tr("Customer Profile", "new customer")
                         : removing ? tr("Customer Profile", "removing a customer")
                                    : tr("Customer Profile", "any other mode"));
    // The macro only marks these texts for translation and leaves them in English, which the
    // comparison below needs: CustomerScreenMode is matched against the English text, and tr
    // supplies the shown one.
    static const char* const kModes[] = {QT_TRANSLATE_NOOP("NewCustFrm", "New Customer"),
                                         QT_TRANSLATE_NOOP("NewCustFrm", "Delete Customer"),
                                         QT_TRANSLATE_NOOP("NewCustFrm", "Edit Customer"),
                                         QT_TRANSLATE_NOOP("NewCustFrm", "Inquiry Customer"),
                                         QT_TRANSLATE_NOOP("NewCustFrm", "Follow Up"),
                                         QT_TRANSLATE_NOOP("NewCustFrm", "Due Date Inquiry")};
    // A mode missing from the table keeps its own text as the title.
    QString title = mode;
    for (const char* m : kModes)
        if (mode == QLatin1String(m)) title = tr(m);
    setWindowTitle(title + QStringLiteral(" - ") + CurrentCompDesc);
}

// ---- Events ----

bool NewCustFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString name = watched->objectName();
        if ((name == QLatin1String("CustSpouseGender") || name == QLatin1String("PreLanguage")) &&
            k->key() == Qt::Key_Backspace) {
            // Clears the choice to no entry at all, index -1. Returning true ends the key press
            // here, so the combo box does not handle Backspace as well.
            qobject_cast<QComboBox*>(watched)->setCurrentIndex(-1);
            return true;
        }
        // Return is the main key and Enter the one on the number pad. Loading needs a typed code
        // and a mode that works on a stored customer, so in "New Customer" the key goes on to the
        // normal handling.
        if (name == QLatin1String("CustID") && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (CustomerScreenMode == QLatin1String("Delete Customer") || CustomerScreenMode == QLatin1String("Edit Customer")) &&
            !ui->CustID->text().isEmpty()) {
            LoadCustomer();
            // The key is used up here; passed on, it could also press the dialog's default button.
            return true;
        }
    }
    // Whatever was not handled above goes to the base class, so other keys and events reach the
    // watched boxes as usual.
    return QDialog::eventFilter(watched, event);
}
