#pragma once
#include <QDialog>
#include <memory>
namespace Ui { class AboutFrm; class TermsFrm; class StartupFrm; }

// The About box: program, version and installation.
class AboutFrm : public QDialog {
    Q_OBJECT
public:
    explicit AboutFrm(QWidget* parent = nullptr);
    ~AboutFrm() override;
private:
    std::unique_ptr<Ui::AboutFrm> ui;
};

// The terms viewer: Terms.txt of the program folder, else the program's own text.
class TermsFrm : public QDialog {
    Q_OBJECT
public:
    explicit TermsFrm(QWidget* parent = nullptr);
    ~TermsFrm() override;
    QString text() const;
private:
    std::unique_ptr<Ui::TermsFrm> ui;
};

// The database start-up screen with its progress bar.
class StartupFrm : public QDialog {
    Q_OBJECT
public:
    explicit StartupFrm(QWidget* parent = nullptr);
    ~StartupFrm() override;
    void progress(int step, int total, const QString& caption);
private:
    std::unique_ptr<Ui::StartupFrm> ui;
};
