#pragma once
// The Lampiran B1 loan list: a company's loans of a period with their agreement flag, and
// the record of transactions opened with the period and company.
#include <QDialog>
#include <memory>

namespace Ui { class LampiranB1; }

class LampiranB1 : public QDialog {
    Q_OBJECT
public:
    explicit LampiranB1(QWidget* parent = nullptr);
    ~LampiranB1() override;

private:
    void SaveCmd_Click();
    void vsd_Click(int row, int column);
    void CmdPrint_Click();
    std::unique_ptr<Ui::LampiranB1> ui;
};
