/*
 * Lets the user edit both reason lists as plain text, one reason to a line, and saves them
 * together. Opening the dialog loads the boxes; a confirmed save passes both texts to
 * SaveReasonCodeLists and then loads them again. Text gets CR LF line ends on its way out and LF
 * on its way in.
 */
#include "aml/ui/AMLADescFrm.h"
#include "aml/reasoncodes.h"
#include "core/ui/firstbox.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/screenrules.h"
#include "ui_AMLADescFrm.h"
#include <QPlainTextEdit>

namespace {
// The boxes keep CR LF line ends; the text edit itself works with LF.
QString boxText(const QPlainTextEdit* box)
{
    QString t = box->toPlainText();
    // Bringing everything to LF first keeps an existing CR LF from becoming CR CR LF in the next
    // step.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}
void setBoxText(QPlainTextEdit* box, const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(t);
}
}

AMLADescFrm::AMLADescFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::AMLADescFrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    TabMovesFocus(this);
    RefuseControlCharacters(ui->AMLADesc_0);
    RefuseControlCharacters(ui->AMLADesc_1);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &AMLADescFrm::SaveCmd_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    ui->SSTab1->setCurrentIndex(0);
    LoadReasonCodes();
    FocusFirstBoxOnOpen(this);
}

AMLADescFrm::~AMLADescFrm() = default;

// Any index other than 0 gives the second box, so there is no null result for a wrong index.
QPlainTextEdit* AMLADescFrm::AMLADesc(int index) const { return index == 0 ? ui->AMLADesc_0 : ui->AMLADesc_1; }

bool AMLADescFrm::LoadReasonCodes()
{
    BusyCursor busy;
    for (int sid = 0; sid < 2; ++sid) {
        // The box is emptied before the read, and the first failing list ends the loop without
        // touching the box after it.
        AMLADesc(sid)->clear();
        try {
            setBoxText(AMLADesc(sid), ReasonCodesBoxText(ReadReasonCodes(QString::number(sid))));
        } catch (const DbError& e) {
            // The normal cursor comes back before the message, which waits for the user.
            busy.restore();
            MsgBox(QStringLiteral("an error occur during reading record") + QLatin1Char('\n') + e.text(), MsgCritical, windowTitle());
            return false;
        }
    }
    return true;
}

bool AMLADescFrm::SaveReasonCodes()
{
    BusyCursor busy;
    QString err;
    if (SaveReasonCodeLists(boxText(AMLADesc(0)), boxText(AMLADesc(1)), &err)) return true;
    busy.restore();
    MsgBox(QStringLiteral("an error occur during saving record") + QLatin1Char('\n') + err, MsgCritical, windowTitle());
    return false;
}

void AMLADescFrm::SaveCmd_Click()
{
    if (MsgBox(QStringLiteral("Confirm to save ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    if (!SaveReasonCodes()) return;
    MsgBox(QStringLiteral("Record savd"), MsgInformation, windowTitle());
    // Reading again shows what was stored: reasons in text order, outer blanks cut and empty lines
    // gone.
    LoadReasonCodes();
}
