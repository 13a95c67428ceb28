#include "lookup/ui/SetupFrm.h"
#include "ui_SetupFrm.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include <QHeaderView>
#include "lookup/ui/SetupModifyFrm.h"

SetupFrm::SetupFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::SetupFrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->DataGrid1->horizontalHeader()->setStretchLastSection(true);
    // The Chinese leaves the kind out, which arg() would warn of: the kind (a fixed word) goes
    // in first, the company's name last, so neither is read again.
    setWindowTitle(tr("%1 Setup - %2")
                       .replace(QLatin1String("%1"), ActionTitle)
                       .replace(QLatin1String("%2"), CurrentCompDesc));
    ui->GridCaption->setText(CodeTableCaption);
    kind_ = FindCodeTableKind(ActionTitle);
    connect(ui->SaveCmd, &QPushButton::clicked, this, [this] {
        SetupEditMode = QStringLiteral("New");
        openEditor(QString());
    });
    connect(ui->Command1, &QPushButton::clicked, this, &SetupFrm::edit);
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
}

SetupFrm::~SetupFrm() = default;

void SetupFrm::refresh()
{
    ui->DataGrid1->clear();
    ui->DataGrid1->setColumnCount(2);
    ui->DataGrid1->setHorizontalHeaderLabels(
        {CodeTableCaption, tr("Description")});
    if (!kind_) return;
    try {
        const Recordset rs = LoadCodeTable(*kind_);
        ui->DataGrid1->setRowCount(rs.rowCount());
        for (int r = 0; r < rs.rowCount(); ++r) {
            ui->DataGrid1->setItem(r, 0, new QTableWidgetItem(rs.text(r, kind_->codeColumn)));
            ui->DataGrid1->setItem(r, 1, new QTableWidgetItem(rs.text(r, kind_->descColumn)));
        }
        if (rs.rowCount() > 0) ui->DataGrid1->setCurrentCell(0, 0);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during loading ") + kind_->kind + QLatin1Char('\n') + e.text(), MsgCritical,
               ActionTitle);
    }
    // The code column as wide as its heading or its longest code; the description takes the rest.
    ui->DataGrid1->resizeColumnToContents(0);
}

void SetupFrm::edit()
{
    const QTableWidgetItem* cell = ui->DataGrid1->currentItem();
    if (!cell || cell->text().isEmpty()) {
        MsgBox(tr("No amendment empty data"), MsgCritical,
               SetupEditMode);
        return;
    }
    SetupEditMode = QStringLiteral("Edit");
    const QTableWidgetItem* code = ui->DataGrid1->item(cell->row(), 0);
    openEditor(code ? code->text() : QString());
}

void SetupFrm::openEditor(const QString& code)
{
    if (!kind_) return;
    SetupModifyFrm editor(*kind_, code, this);
    ShowModal(editor);
    refresh(); // the list shows the editor's changes at once
}

void SetupFrm::done(int r)
{
    HandOverText.clear();
    QDialog::done(r);
}
