// The loan screen's parties part: its construction, the buttons it adds to the screen and its key handling.
#include "loans/parties/ui/LoanPartiesPart.h"
#include "ui_LoanAmlaButtons.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/lists_ui.h"
#include "core/ui/menuactions.h"
#include "core/ui/openers.h"
#include "loans/record/ui/NewLoanFrm.h"
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {
// Puts a new widget beside one that sits in a grid cell, both in one row of that cell.
void placeBeside(QWidget* anchor, QWidget* added)
{
    // Walks the layout tree depth first, since the grid that holds the anchor may be nested inside
    // the parent's own layout. An item that is a widget or a spacer gives a null layout, which the
    // first test turns into "not found here".
    std::function<QGridLayout*(QLayout*)> grid = [&](QLayout* l) -> QGridLayout* {
        if (!l) return nullptr;
        if (auto* gl = qobject_cast<QGridLayout*>(l); gl && gl->indexOf(anchor) >= 0) return gl;
        for (int i = 0; i < l->count(); ++i)
            if (QGridLayout* r = grid(l->itemAt(i)->layout())) return r;
        return nullptr;
    };
    QGridLayout* gl = grid(anchor->parentWidget()->layout());
    // With no grid around the anchor nothing moves, and the added widget stays a plain child of
    // its parent.
    if (!gl) return;
    int r, c, rs, cs;
    // The position must be read before the anchor is taken out, because afterwards indexOf gives
    // -1. An anchor at row 3, column 1, spanning 1 by 2 hands exactly that area to the pair.
    gl->getItemPosition(gl->indexOf(anchor), &r, &c, &rs, &cs);
    gl->removeWidget(anchor);
    auto* pair = new QHBoxLayout;
    pair->addWidget(anchor);
    pair->addWidget(added);
    gl->addLayout(pair, r, c, rs, cs);
}
}

LoanAmlaButtons::LoanAmlaButtons(QWidget* parent) : QWidget(parent), ui(new Ui::LoanAmlaButtons) { ui->setupUi(this); }
// Defined here because the unique_ptr has to delete a Ui class that the header merely
// forward-declares; ui_LoanAmlaButtons.h completes it in this file.
LoanAmlaButtons::~LoanAmlaButtons() = default;

// Attaches itself to a form whose boxes must already exist, since the setup methods look them up
// by name once and wire just those they find. The form is also the QObject parent, so the part is
// destroyed with it.
LoanPartiesPart::LoanPartiesPart(NewLoanFrm* form) : QObject(form), f_(form)
{
    setObjectName(QStringLiteral("LoanPartiesPart"));
    makeReportEngine();
    setupButtons();
    setupGuarantorRules();
    setupSideRules();
    setupGrids();
}

LoanPartiesPart::~LoanPartiesPart() = default;

// Searches the form's whole child tree by object name; a missing box gives null, so callers test
// the result before use.
QWidget* LoanPartiesPart::box(const QString& name) const { return f_->findChild<QWidget*>(name); }
// Built anew at each call, so a message box shows the screen mode and company of that moment.
QString LoanPartiesPart::caption() const { return f_->LoanScreenMode + QStringLiteral(" - ") + CurrentCompDesc; }
QString LoanPartiesPart::slotName(const QString& field, int slot) { return field + QLatin1Char('_') + QString::number(slot); }

void LoanPartiesPart::setupButtons()
{
    // Toolbar: the linked windows, each shown once its window exists.
    auto* save = f_->findChild<QPushButton*>(QStringLiteral("SaveCmd"));
    auto* row = save ? qobject_cast<QBoxLayout*>(save->parentWidget()->layout()) : nullptr;
    QBoxLayout* toolbar = nullptr;
    // The parent's layout is often just the outer one, and buttons inserted there would land
    // outside the toolbar row. The search therefore goes down to the layout whose own item is the
    // save button.
    if (row) {
        // The layout that holds the save button directly.
        std::function<QBoxLayout*(QLayout*)> holder = [&](QLayout* l) -> QBoxLayout* {
            for (int i = 0; i < l->count(); ++i) {
                QLayoutItem* it = l->itemAt(i);
                if (it->widget() == save) return qobject_cast<QBoxLayout*>(l);
                if (it->layout())
                    if (QBoxLayout* b = holder(it->layout())) return b;
            }
            return nullptr;
        };
        toolbar = holder(row);
    }
    // QT_TR_NOOP merely marks the texts for translation; tr() translates them when the buttons are
    // made. The member pointer lets one loop connect the three different slots.
    struct Link { const char* name; const char* text; const char* window; void (LoanPartiesPart::*slot)(); };
    const Link links[] = {{"SSCommand1", QT_TR_NOOP("Cred&it Note"), "Invoicefrm", &LoanPartiesPart::SSCommand1_Click},
                          {"SSCommand2", QT_TR_NOOP("Dra&wdown"), "Drawdown", &LoanPartiesPart::SSCommand2_Click},
                          {"SSCommand4", QT_TR_NOOP("Se&ttlement"), "Settlementfrm", &LoanPartiesPart::SSCommand4_Click}};
    // Counting up from the save button keeps the table's order: with save at index 4 the buttons
    // go in at 5, 6 and 7.
    int at = toolbar ? toolbar->indexOf(save) : 0;
    for (const Link& l : links) {
        auto* b = new QPushButton(tr(l.text), f_);
        b->setObjectName(QString::fromLatin1(l.name));
        // Push buttons inside a dialog are auto-default, so without this the Enter key could press
        // one of them.
        b->setAutoDefault(false);
        if (toolbar) toolbar->insertWidget(++at, b);
        // Decided once, at construction: a menu action registered later does not bring the button
        // up.
        b->setVisible(HasMenuAction(QString::fromLatin1(l.window)));
        connect(b, &QPushButton::clicked, this, l.slot);
    }

    // "&Application" beside the stamp certificate box.
    if (QWidget* agreement = box(QStringLiteral("AgreementNo"))) {
        auto* b = new QPushButton(tr("&Application"), agreement->parentWidget());
        b->setObjectName(QStringLiteral("SSCommand3"));
        b->setAutoDefault(false);
        if (auto* g = qobject_cast<QGridLayout*>(agreement->parentWidget()->layout())) {
            // The grid may sit inside the page's own layout.
            Q_UNUSED(g);
        }
        std::function<QGridLayout*(QLayout*)> grid = [&](QLayout* l) -> QGridLayout* {
            if (!l) return nullptr;
            if (auto* gl = qobject_cast<QGridLayout*>(l); gl && gl->indexOf(agreement) >= 0) return gl;
            for (int i = 0; i < l->count(); ++i)
                if (QGridLayout* r = grid(l->itemAt(i)->layout())) return r;
            return nullptr;
        };
        if (QGridLayout* gl = grid(agreement->parentWidget()->layout())) {
            int r, c, rs, cs;
            // Same order as in placeBeside: find the cell, empty it, then put the pair into it
            // with the old spans.
            gl->getItemPosition(gl->indexOf(agreement), &r, &c, &rs, &cs);
            gl->removeWidget(agreement);
            auto* pair = new QHBoxLayout;
            pair->addWidget(agreement);
            pair->addWidget(b);
            gl->addLayout(pair, r, c, rs, cs);
        }
        connect(b, &QPushButton::clicked, this, &LoanPartiesPart::SSCommand3_Click);
    }

    // "..." search beside the second applicant's code, and the attorney's numbers under the list.
    if (QWidget* id2 = box(QStringLiteral("CustID2"))) {
        auto* b = new QPushButton(tr("...", "second applicant search"), id2->parentWidget());
        b->setObjectName(QStringLiteral("SearchCust"));
        b->setAutoDefault(false);
        // Takes the widget as a parameter because it serves twice, for the second applicant's code
        // here and for the attorney list below.
        std::function<QGridLayout*(QLayout*, QWidget*)> grid = [&](QLayout* l, QWidget* w) -> QGridLayout* {
            if (!l) return nullptr;
            if (auto* gl = qobject_cast<QGridLayout*>(l); gl && gl->indexOf(w) >= 0) return gl;
            for (int i = 0; i < l->count(); ++i)
                if (QGridLayout* r = grid(l->itemAt(i)->layout(), w)) return r;
            return nullptr;
        };
        if (QGridLayout* gl = grid(id2->parentWidget()->layout(), id2)) {
            int r, c, rs, cs;
            gl->getItemPosition(gl->indexOf(id2), &r, &c, &rs, &cs);
            gl->removeWidget(id2);
            auto* pair = new QHBoxLayout;
            pair->addWidget(id2);
            pair->addWidget(b);
            gl->addLayout(pair, r, c, rs, cs);
        }
        connect(b, &QPushButton::clicked, this, &LoanPartiesPart::SearchCust_Click);
        if (QWidget* owner = box(QStringLiteral("OwnerName"))) {
            // Stays empty at first; the label gets its name so that other code can find it as it
            // finds the screen's own boxes.
            auto* l17 = new QLabel(owner->parentWidget());
            l17->setObjectName(QStringLiteral("Label17"));
            if (QGridLayout* gl = grid(owner->parentWidget()->layout(), owner)) {
                int r, c, rs, cs;
                gl->getItemPosition(gl->indexOf(owner), &r, &c, &rs, &cs);
                gl->removeWidget(owner);
                // Vertical this time, so the label sits under the list in the same cell.
                auto* pair = new QVBoxLayout;
                pair->addWidget(owner);
                pair->addWidget(l17);
                gl->addLayout(pair, r, c, rs, cs);
            }
        }
    }

    // The AML/CFT tab's frame.
    if (auto* tabs = f_->findChild<QTabWidget*>(QStringLiteral("SSTab1")); tabs && tabs->count() > 9) {
        // Index 9 is the tenth page, hence the count test above. On a form with fewer pages aml_
        // stays null, and nothing that uses it is connected.
        aml_ = new LoanAmlaButtons(tabs->widget(9));
        // A box layout takes the frame at its end; any other layout takes it through the general
        // addWidget. A page without a layout just keeps it as a child.
        if (auto* l = qobject_cast<QBoxLayout*>(tabs->widget(9)->layout())) l->addWidget(aml_);
        else if (tabs->widget(9)->layout()) tabs->widget(9)->layout()->addWidget(aml_);
        aml_->ui->SSCommand5->setVisible(HasStrOpener());
        connect(aml_->ui->SSCommand5, &QPushButton::clicked, this, &LoanPartiesPart::SSCommand5_Click);
        connect(aml_->ui->SSCommand6, &QPushButton::clicked, this, &LoanPartiesPart::SSCommand6_Click);
        // After the screen's own company handler has loaded the company's AML/CFT values: no
        // STR while the company has it switched off.
        if (auto* comp = f_->findChild<QComboBox*>(QStringLiteral("CompCode")))
            connect(comp, &QComboBox::currentIndexChanged, this, [this, comp] {
                // The switch counts only while the loaded values belong to the company on screen.
                // If they were loaded for A and the box shows B, off is false and the button stays
                // enabled, whatever CompanyDisableSTR holds.
                const bool off = Sys.AMLA && CompanyAMLACompCode == comp->currentText() && CompanyDisableSTR;
                aml_->ui->SSCommand5->setEnabled(!off);
            });
    }

    // The guarantor slots' card reader and photo file buttons.
    for (int s = 0; s < 2; ++s) {
        struct Added { const char* name; const char* text; const char* beside; void (LoanPartiesPart::*slot)(int); };
        const Added added[] = {{"cmdCardReader", QT_TR_NOOP("Card Reader"), "CmdGetGuarantor", &LoanPartiesPart::cmdCardReader_Click},
                               {"Command7", QT_TR_NOOP("&Find Photo"), "GetPic", &LoanPartiesPart::Command7_Click}};
        for (const Added& a : added) {
            // For slot 1 the anchors are CmdGetGuarantor_1 and GetPic_1; a slot whose anchor is
            // missing gets no extra button.
            QWidget* anchor = box(slotName(QString::fromLatin1(a.beside), s));
            if (!anchor) continue;
            auto* b = new QPushButton(tr(a.text), anchor->parentWidget());
            b->setObjectName(slotName(QString::fromLatin1(a.name), s));
            b->setAutoDefault(false);
            placeBeside(anchor, b);
            // Copied out of the table because the array is gone by the time the button is clicked.
            // The slot number is captured by value for the same reason, as clicked() does not
            // carry it.
            const auto handler = a.slot;
            connect(b, &QPushButton::clicked, this, [this, handler, s] { (this->*handler)(s); });
        }
    }
    // These buttons belong to the screen already, so they are looked up and connected rather than
    // created.
    for (int s = 0; s < 2; ++s) {
        if (auto* b = f_->findChild<QPushButton*>(slotName("CmdGetGuarantor", s)))
            connect(b, &QPushButton::clicked, this, [this, s] { CmdGetGuarantor_Click(s); });
        if (auto* b = f_->findChild<QPushButton*>(slotName("GetPic", s)))
            connect(b, &QPushButton::clicked, this, [this, s] { GetPic_Click(s); });
    }
    if (auto* owner = f_->findChild<QComboBox*>(QStringLiteral("OwnerName")))
        connect(owner, &QComboBox::currentIndexChanged, this, &LoanPartiesPart::OwnerName_Click);
}

// Serves the widgets on which the setup methods installed it: the two grids, three combo boxes and
// three amount boxes. Returning true swallows the key, so the widget's own handling does not run
// as well.
bool LoanPartiesPart::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A grid the form lacks is a null pointer here and matches no watched object.
        if (watched == checklist_ && (key == Qt::Key_Insert || key == Qt::Key_Delete)) {
            checklistKey(key);
            return true;
        }
        if (watched == cheques_ && (key == Qt::Key_Insert || key == Qt::Key_Delete)) {
            chequeKey(key);
            return true;
        }
        if (key == Qt::Key_Backspace)
            if (auto* c = qobject_cast<QComboBox*>(watched)) {
                // Index -1 means no choice. If an entry was chosen, this emits
                // currentIndexChanged, so clearing OwnerName also runs OwnerName_Click.
                c->setCurrentIndex(-1);
                return true;
            }
    } else if (event->type() == QEvent::FocusIn) {
        // Selects the content on entry, so that typing replaces the old amount; other watched
        // widgets fail the cast and are left alone.
        if (auto* e = qobject_cast<QLineEdit*>(watched)) SelectAllText(e);
    }
    // Passes the event on, so ordinary keys and the focus change itself still reach the widget.
    return QObject::eventFilter(watched, event);
}
