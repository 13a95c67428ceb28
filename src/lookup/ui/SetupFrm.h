#pragma once
// The list window of one code table (the kind is ActionTitle).
#include "lookup/codetables.h"
#include <QDialog>
#include <memory>

namespace Ui { class SetupFrm; }

class SetupFrm : public QDialog {
    Q_OBJECT
public:
    explicit SetupFrm(QWidget* parent = nullptr);
    ~SetupFrm() override;
    void refresh();
protected:
    void done(int r) override;
private:
    void edit();
    void openEditor(const QString& code);
    std::unique_ptr<Ui::SetupFrm> ui;
    const CodeTableKind* kind_ = nullptr;
};
