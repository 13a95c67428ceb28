/*
 * Runs a stored SQL statement with its placeholders filled in, shows the result in a grid and
 * writes it to a CSV file. The path is SQLID_Click to load a statement, SaveCmd_Click to run it
 * and SSCommand1_Click to export. ExportResult carries the rows from the run to the export, and
 * ExportHeaderFlag and ExportQuoteFlag carry the format. Users with the editing right can also
 * save and delete statements here. ClearExporter followed by LoadExporter brings the window back
 * to its starting state.
 */
#include "returns/ui/NPLExportfrm.h"
#include "ui_NPLExportfrm.h"
#include "aml/amla.h"
#include "core/datecheck.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/documents.h"
#include "core/ui/lists_ui.h"
#include "core/ui/screenrules.h"
#include "returns/dataexport.h"
#include <QFileDialog>
#include <QStandardItemModel>

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
}

// Returns a reference to a function object that lasts as long as the program, so assigning to it
// replaces the folder dialog for every later export. An empty result means no folder was chosen.
std::function<QString(QWidget*, const QString&)>& NPLExportfrm::BrowseForFolder()
{
    static std::function<QString(QWidget*, const QString&)> f = [](QWidget* parent, const QString& prompt) {
        return QFileDialog::getExistingDirectory(parent, prompt);
    };
    return f;
}

NPLExportfrm::NPLExportfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::NPLExportfrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui->Label1->setBuddy(ui->SQLID);
    // Editable so that Command1_Click can save a statement under a newly typed name.
    ui->SQLID->setEditable(true);
    for (QDateEdit* d : {ui->FromDate, ui->ToDate}) {
        d->setDisplayFormat(S("dd-MM-yyyy"));
        d->setCalendarPopup(true);
        d->setDateRange(FirstTypedDate(), LastTypedDate());
    }
    grid_ = new QStandardItemModel(this);
    ui->DG->setModel(grid_);
    ui->DG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LimitToColumn(ui->SQLID, S("DataExport"), S("SID"));
    TabMovesFocus(this);
    // Hides the editing controls from users without the right; saving and deleting test the right
    // again.
    editorView(CanEditDataExport());
    LoadExporter();
    // activated is emitted when the user picks an entry, not when code sets the index.
    // LoadExporter and Command4_Click can therefore change the combo box without loading a
    // statement.
    connect(ui->SQLID, &QComboBox::activated, this, &NPLExportfrm::SQLID_Click);
    connect(ui->CompCode, &QComboBox::activated, this, [this] { CheckCompanyAccess(ui->CompCode); });
    connect(ui->SaveCmd, &QPushButton::clicked, this, &NPLExportfrm::SaveCmd_Click);
    connect(ui->SSCommand1, &QPushButton::clicked, this, &NPLExportfrm::SSCommand1_Click);
    connect(ui->SSCommand4, &QPushButton::clicked, this, [this] {
        ClearExporter();
        LoadExporter();
    });
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Command4, &QPushButton::clicked, this, &NPLExportfrm::Command4_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &NPLExportfrm::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &NPLExportfrm::Command2_Click);
    // Hides the editor for as long as this window lives, since after the constructor nothing turns
    // it on again.
    connect(ui->Command3, &QPushButton::clicked, this, [this] { editorView(false); });
}

NPLExportfrm::~NPLExportfrm() = default;

void NPLExportfrm::editorView(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->Command1, ui->Command2, ui->Command3, ui->C1, ui->C2, ui->C3, ui->SQLS})
        w->setVisible(on);
}

void NPLExportfrm::LoadExporter()
{
    // The dates and the lists have separate try blocks, so failing to read the server's date does
    // not stop the lists from being filled.
    try {
        const QDate today = ServerToday();
        ui->FromDate->setDate(today);
        ui->ToDate->setDate(today);
    } catch (const DbError&) {
    }
    ui->C3->setChecked(true);
    // Kept in step with C3, which has just been checked; the export reads this flag and not the
    // box.
    ExportHeaderFlag = S("1");
    ui->FromDate->hide();
    ui->ToDate->hide();
    // Lifts the lock that Command4_Click puts on the name.
    ui->SQLID->setEnabled(true);
    ui->SQLID->clear();
    ui->SQLID->setEditText(QString());
    try {
        ui->SQLID->addItems(ExportStatementNames());
        FillListForUser(ui->CompCode, S("CompMast"), S("CompCode"), true);
    } catch (const DbError&) {
    }
    // Qt selects the first entry when an empty combo box is filled, so the selection is taken away
    // again and the user starts without a statement.
    ui->SQLID->setCurrentIndex(-1);
    ui->SQLID->setEditText(QString());
    ui->CompCode->setCurrentIndex(-1);
    // The member has the same name as the global function and hides it; the leading :: reaches the
    // function.
    DefaultCompanyFilter = ::DefaultCompanyFilter();
    ui->Command4->setVisible(Sys.IDEAL);
}

void NPLExportfrm::ClearExporter()
{
    ui->SQLS->clear();
    ui->C1->setChecked(false);
    ui->C2->setChecked(false);
    ui->C3->setChecked(true);
    grid_->clear();
}

void NPLExportfrm::SQLID_Click()
{
    const QString sid = ui->SQLID->currentText();
    if (sid.isEmpty()) return;
    ExportStatement s;
    try {
        s = LoadExportStatement(sid);
    } catch (const DbError&) {
        // If loading fails, the previous text, dates and boxes stay as they were.
        return;
    }
    ui->SQLS->setPlainText(s.sql);
    ui->FromDate->setVisible(s.fromDate);
    if (s.fromDate) ui->C1->setChecked(true);
    ui->ToDate->setVisible(s.toDate);
    if (s.toDate) ui->C2->setChecked(true);
    ui->C3->setChecked(s.header);
    ExportHeaderFlag = s.header ? S("1") : S("0");
}

bool NPLExportfrm::RunExportStatement()
{
    BusyCursor busy;
    const QString company = ui->CompCode->currentText();
    // The date fields supply their values even while hidden. A statement without date placeholders
    // has no use for them.
    const QString sql = FillExportPlaceholders(ui->SQLS->toPlainText(), ui->FromDate->date(), ui->ToDate->date(), company,
                                               DefaultCompanyFilter);
    // Shows the statement as it was run. The placeholders are gone from the box until
    // SaveCmd_Click loads the stored text again, which it does after a successful run.
    ui->SQLS->setPlainText(sql);
    try {
        // The leading :: calls the global function; without it the method's own name would be
        // found first.
        ExportResult = ::RunExportStatement(sql);
    } catch (const DbError& e) {
        // Drops the result of an earlier run, so a later export cannot write old rows as if they
        // came from this statement.
        ExportResult.reset();
        busy.restore();
        MsgBox(S("SQL Statement error\n") + e.text(), MsgCritical, windowTitle());
        return false;
    }
    grid_->clear();
    // clear() also removed the headers and columns, so they are set anew for each result.
    grid_->setColumnCount(ExportResult->columnCount());
    grid_->setHorizontalHeaderLabels(ExportResult->columns());
    for (int r = 0; r < ExportResult->rowCount(); ++r) {
        QList<QStandardItem*> row;
        for (int c = 0; c < ExportResult->columnCount(); ++c) row << new QStandardItem(ExportResult->text(r, c));
        // The model takes ownership of the items in the row.
        grid_->appendRow(row);
    }
    return true;
}

// Runs the statement rather than storing it; storing is done by Command1_Click.
void NPLExportfrm::SaveCmd_Click()
{
    if (ui->SQLS->toPlainText().trimmed().isEmpty()) {
        MsgBox(S("SQL Statement required"), MsgCritical, windowTitle());
        return;
    }
    if (MsgBox(S("Confirm to Perform SQL Statement ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    if (!RunExportStatement()) return;
    MsgBox(S("Process completed"), MsgInformation, windowTitle());
    // The stored text with its placeholders is back for the next run (for the fetched
    // template, the local row of its name: normally none).
    const QString sid = ui->SQLID->currentText();
    // A statement typed without a name has no stored text to return to, so the filled text stays
    // in the box.
    if (sid.isEmpty()) return;
    try {
        ui->SQLS->setPlainText(LoadExportStatement(sid).sql);
    } catch (const DbError&) {
    }
}

void NPLExportfrm::SSCommand1_Click()
{
    if (MsgBox(S("Confirm to export cvs file ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    const QString folder = BrowseForFolder()(this, S("Select a folder"));
    if (folder.isEmpty()) return;
    QString why, path;
    {
        // The inner block ends the busy cursor before a message box opens.
        BusyCursor busy;
        const Recordset empty;
        // Before a successful run there is no result, and an empty recordset takes its place.
        const QStringList lines = ExportCsvLines(ExportResult ? *ExportResult : empty, ExportHeaderFlag == QLatin1String("1"),
                                                 ExportQuoteFlag == QLatin1String("1"));
        path = WriteExportCsv(lines, folder, ExportCsvFileName(ui->SQLID->currentText(), QTime::currentTime()),
                              WorkstationCodePage(), &why);
    }
    // An empty path is the sign of failure, with the reason in why.
    if (path.isEmpty()) {
        MsgBox(S("an error occur during export cvs file\n") + why, MsgCritical, windowTitle());
        return;
    }
    if (MsgBox(S("Agent activities csv file generated, Open folder on ") + folder + S(" ?"), MsgYesNo | MsgInformation, windowTitle())
        == MsgResYes)
        OpenDocument(folder);
}

void NPLExportfrm::Command4_Click()
{
    if (MsgBox(S("Confirm to get Ideal KPKT Upload Template ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    // The fetch works on a copy, so ExportQuoteFlag stays unchanged if no statement comes back.
    QString quote = ExportQuoteFlag;
    const QString sql = GetIdealUploadStatement(quote);
    ui->SQLS->setPlainText(sql);
    // Without a statement the method ends here with an empty text box; the name, dates and quoting
    // keep their state.
    if (sql.isEmpty()) return;
    // The template's quoting holds until the window closes.
    ExportQuoteFlag = quote;
    ui->SQLID->addItem(S("IDEAL UPLOAD"));
    // Selecting from code does not call SQLID_Click, so the fetched text is not overwritten by a
    // stored one.
    ui->SQLID->setCurrentIndex(ui->SQLID->count() - 1);
    ui->FromDate->show();
    ui->ToDate->show();
    // The name stays locked to the fetched template until LoadExporter enables it again.
    ui->SQLID->setEnabled(false);
}

void NPLExportfrm::Command1_Click()
{
    if (!CanEditDataExport()) return;
    if (ui->SQLID->currentText().trimmed().isEmpty()) {
        MsgBox(S("Data export name required"), MsgCritical, windowTitle());
        ui->SQLID->setFocus();
        return;
    }
    if (ui->SQLS->toPlainText().trimmed().isEmpty()) {
        MsgBox(S("SQL statement required"), MsgCritical, windowTitle());
        ui->SQLS->setFocus();
        return;
    }
    if (MsgBox(S("Confirm to save Data Export Statement ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    ExportStatement s;
    s.sid = ui->SQLID->currentText();
    s.sql = ui->SQLS->toPlainText();
    // C1 and C2 are stored with the statement and later decide whether SQLID_Click shows the two
    // date fields.
    s.fromDate = ui->C1->isChecked();
    s.toDate = ui->C2->isChecked();
    s.header = ui->C3->isChecked();
    QString why;
    if (!SaveExportStatement(s, &why)) {
        MsgBox(S("an error occurred during saving data export data\n") + why, MsgCritical, windowTitle());
        return;
    }
    MsgBox(S("Data Export saved"), MsgInformation, windowTitle());
    // On success the window is reset and the names are read again, so the saved one appears in the
    // list. After a failure the input is kept for another try.
    ClearExporter();
    LoadExporter();
}

void NPLExportfrm::Command2_Click()
{
    if (!CanEditDataExport()) return;
    const QString sid = ui->SQLID->currentText();
    if (sid.isEmpty()) return;
    if (MsgBox(S("Confirm to delete ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    QString why;
    // Just a negative result is a failure; zero is taken as done.
    if (DeleteExportStatement(sid, &why) < 0) {
        MsgBox(S("an error occur during delete data export\n") + why, MsgCritical, windowTitle());
        return;
    }
    MsgBox(S("Data Export deleted"), MsgInformation, windowTitle());
    ClearExporter();
    LoadExporter();
}
