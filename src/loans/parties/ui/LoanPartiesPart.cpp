#include "loans/parties/ui/LoanPartiesPart.h"
#include "ui_LoanAmlaButtons.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/photos.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include "core/ui/captions.h"
#include "core/ui/lists_ui.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "customers/identity.h"
#include "customers/ui/NewCustFrm_photos.h"
#include "loans/parties/appimport.h"
#include "loans/parties/loanparties.h"
#include "loans/record/ui/NewLoanFrm.h"
#include "lookup/ui/PopupFrm.h"
#include "schedule/calculators.h"
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>

namespace {
QString slotName(const QString& field, int slot) { return field + QLatin1Char('_') + QString::number(slot); }

// Cell edits of a grid: whether a cell may be edited, and what follows an edit.
class GridRules : public QStyledItemDelegate {
public:
    std::function<bool(const QModelIndex&)> canEdit;
    std::function<void(const QModelIndex&, const QString& before)> edited;
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        if (canEdit && !canEdit(i)) return nullptr;
        before_ = i.data().toString();
        return QStyledItemDelegate::createEditor(parent, o, i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& i) const override
    {
        QStyledItemDelegate::setModelData(editor, model, i);
        if (edited) edited(i, before_);
    }

private:
    mutable QString before_;
};

QString cell(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
void setCell(QTableWidget* g, int r, int c, const QString& t)
{
    if (!g->item(r, c)) g->setItem(r, c, new QTableWidgetItem(t));
    else g->item(r, c)->setText(t);
}
void setTick(QTableWidget* g, int r, int state)
{
    auto* it = new QTableWidgetItem;
    it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    it->setCheckState(state == 1 ? Qt::Checked : Qt::Unchecked);
    g->setItem(r, 3, it);
}

// Puts a new widget beside one that sits in a grid cell, both in one row of that cell.
void placeBeside(QWidget* anchor, QWidget* added)
{
    std::function<QGridLayout*(QLayout*)> grid = [&](QLayout* l) -> QGridLayout* {
        if (!l) return nullptr;
        if (auto* gl = qobject_cast<QGridLayout*>(l); gl && gl->indexOf(anchor) >= 0) return gl;
        for (int i = 0; i < l->count(); ++i)
            if (QGridLayout* r = grid(l->itemAt(i)->layout())) return r;
        return nullptr;
    };
    QGridLayout* gl = grid(anchor->parentWidget()->layout());
    if (!gl) return;
    int r, c, rs, cs;
    gl->getItemPosition(gl->indexOf(anchor), &r, &c, &rs, &cs);
    gl->removeWidget(anchor);
    auto* pair = new QHBoxLayout;
    pair->addWidget(anchor);
    pair->addWidget(added);
    gl->addLayout(pair, r, c, rs, cs);
}

const QStringList kCheckListHeaders = {"No", "Documents", "Detail", "Tick", "Remarks"};
const QStringList kCheckListHeadersZh = {"号", "文件", "详情", "勾选", "备注"};
}

LoanAmlaButtons::LoanAmlaButtons(QWidget* parent) : QWidget(parent), ui(new Ui::LoanAmlaButtons) { ui->setupUi(this); }
LoanAmlaButtons::~LoanAmlaButtons() = default;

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

QWidget* LoanPartiesPart::box(const QString& name) const { return f_->findChild<QWidget*>(name); }
QString LoanPartiesPart::caption() const { return f_->LoanScreenMode + QStringLiteral(" - ") + CurrentCompDesc; }

void LoanPartiesPart::setupButtons()
{
    // Toolbar: the linked windows, each shown once its window exists.
    auto* save = f_->findChild<QPushButton*>(QStringLiteral("SaveCmd"));
    auto* row = save ? qobject_cast<QBoxLayout*>(save->parentWidget()->layout()) : nullptr;
    QBoxLayout* toolbar = nullptr;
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
    struct Link { const char* name; const char* text; const char* window; void (LoanPartiesPart::*slot)(); };
    const Link links[] = {{"SSCommand1", "Cred&it Note", "Invoicefrm", &LoanPartiesPart::SSCommand1_Click},
                          {"SSCommand2", "Dra&wdown", "Drawdown", &LoanPartiesPart::SSCommand2_Click},
                          {"SSCommand4", "Se&ttlement", "Settlementfrm", &LoanPartiesPart::SSCommand4_Click}};
    int at = toolbar ? toolbar->indexOf(save) : 0;
    for (const Link& l : links) {
        auto* b = new QPushButton(QString::fromLatin1(l.text), f_);
        b->setObjectName(QString::fromLatin1(l.name));
        b->setAutoDefault(false);
        if (toolbar) toolbar->insertWidget(++at, b);
        b->setVisible(HasMenuAction(QString::fromLatin1(l.window)));
        connect(b, &QPushButton::clicked, this, l.slot);
    }

    // "&Application" beside the stamp certificate box.
    if (QWidget* agreement = box(QStringLiteral("AgreementNo"))) {
        auto* b = new QPushButton(QStringLiteral("&Application"), agreement->parentWidget());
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
        auto* b = new QPushButton(QStringLiteral("..."), id2->parentWidget());
        b->setObjectName(QStringLiteral("SearchCust"));
        b->setAutoDefault(false);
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
            auto* l17 = new QLabel(owner->parentWidget());
            l17->setObjectName(QStringLiteral("Label17"));
            if (QGridLayout* gl = grid(owner->parentWidget()->layout(), owner)) {
                int r, c, rs, cs;
                gl->getItemPosition(gl->indexOf(owner), &r, &c, &rs, &cs);
                gl->removeWidget(owner);
                auto* pair = new QVBoxLayout;
                pair->addWidget(owner);
                pair->addWidget(l17);
                gl->addLayout(pair, r, c, rs, cs);
            }
        }
    }

    // The AML/CFT tab's frame.
    if (auto* tabs = f_->findChild<QTabWidget*>(QStringLiteral("SSTab1")); tabs && tabs->count() > 9) {
        aml_ = new LoanAmlaButtons(tabs->widget(9));
        if (auto* l = qobject_cast<QBoxLayout*>(tabs->widget(9)->layout())) l->addWidget(aml_);
        else if (tabs->widget(9)->layout()) tabs->widget(9)->layout()->addWidget(aml_);
        aml_->ui->SSCommand5->setVisible(HasMenuAction(QStringLiteral("AMLAFrm")));
        connect(aml_->ui->SSCommand5, &QPushButton::clicked, this, &LoanPartiesPart::SSCommand5_Click);
        connect(aml_->ui->SSCommand6, &QPushButton::clicked, this, &LoanPartiesPart::SSCommand6_Click);
        // After the screen's own company handler has loaded the company's AML/CFT values: no
        // STR while the company has it switched off.
        if (auto* comp = f_->findChild<QComboBox*>(QStringLiteral("CompCode")))
            connect(comp, &QComboBox::currentIndexChanged, this, [this, comp] {
                const bool off = Sys.AMLA && CompanyAMLACompCode == comp->currentText() && CompanyDisableSTR;
                aml_->ui->SSCommand5->setEnabled(!off);
            });
    }

    if (ChineseLanguage) {
        static const QList<QPair<const char*, const char*>> zh = {
            {"SSCommand1", "贷项通知单"}, {"SSCommand2", "提款"}, {"SSCommand4", "结清"}, {"SSCommand3", "申请"},
            {"SearchCust", "找顾客(&U)"}, {"SSCommand5", "呈报可疑交易"}, {"SSCommand6", "客户尽职调查"}};
        for (const auto& [name, text] : zh)
            if (auto* b = f_->findChild<QPushButton*>(QString::fromLatin1(name))) SetChineseCaption(b, QString::fromUtf8(text));
    }
    // The guarantor slots' card reader and photo file buttons.
    for (int s = 0; s < 2; ++s) {
        struct Added { const char* name; const char* text; const char* zh; const char* beside; void (LoanPartiesPart::*slot)(int); };
        const Added added[] = {{"cmdCardReader", "Card Reader", "读卡", "CmdGetGuarantor", &LoanPartiesPart::cmdCardReader_Click},
                               {"Command7", "&Find Photo", "寻找相片", "GetPic", &LoanPartiesPart::Command7_Click}};
        for (const Added& a : added) {
            QWidget* anchor = box(slotName(QString::fromLatin1(a.beside), s));
            if (!anchor) continue;
            auto* b = new QPushButton(QString::fromLatin1(a.text), anchor->parentWidget());
            b->setObjectName(slotName(QString::fromLatin1(a.name), s));
            b->setAutoDefault(false);
            placeBeside(anchor, b);
            if (ChineseLanguage) SetChineseCaption(b, QString::fromUtf8(a.zh));
            const auto handler = a.slot;
            connect(b, &QPushButton::clicked, this, [this, handler, s] { (this->*handler)(s); });
        }
    }
    for (int s = 0; s < 2; ++s) {
        if (auto* b = f_->findChild<QPushButton*>(slotName("CmdGetGuarantor", s)))
            connect(b, &QPushButton::clicked, this, [this, s] { CmdGetGuarantor_Click(s); });
        if (auto* b = f_->findChild<QPushButton*>(slotName("GetPic", s)))
            connect(b, &QPushButton::clicked, this, [this, s] { GetPic_Click(s); });
    }
    if (auto* owner = f_->findChild<QComboBox*>(QStringLiteral("OwnerName")))
        connect(owner, &QComboBox::currentIndexChanged, this, &LoanPartiesPart::OwnerName_Click);
}

void LoanPartiesPart::setupGuarantorRules()
{
    static const char* capLocked[] = {"GuarantorName", "GuarantorRelationship", "GuarantorComp", "GuarantorCompBiz",
                                      "GuarantorCompPos", "GuarantorCompAdd1", "GuarantorCompAdd2", "GuarantorCompAdd3",
                                      "GuarantorCompPostCode", "GuarantorCompCity", "GuarantorCompState",
                                      "GuarantorCompTel1", "GuarantorCompFax1", "GuarantorHP1", "GuarantorMN"};
    for (int s = 0; s < 2; ++s) {
        for (const char* n : capLocked)
            if (auto* e = f_->findChild<QLineEdit*>(slotName(QString::fromLatin1(n), s)))
                OnLeave(e, [e] { e->setText(ApplyCapLock(e->text())); });
        for (const char* n : {"GuarantorOIC", "GuarantorOthIC"})
            if (auto* e = f_->findChild<QLineEdit*>(slotName(QString::fromLatin1(n), s)))
                OnLeave(e, [e] { e->setText(e->text().toUpper()); });
        if (auto* e = f_->findChild<QLineEdit*>(slotName("GuarantorCompIncome", s)))
            OnLeave(e, [this, e] {
                if (e->text().trimmed().isEmpty() || IsAmountText(e->text())) return;
                MsgBox(ChineseLanguage ? QStringLiteral("收入数额无效") : QStringLiteral("Invalid Income Amount"),
                       MsgCritical, f_->LoanScreenMode);
                e->setFocus();
            });
        if (auto* e = f_->findChild<QLineEdit*>(slotName("GuarantorNIC", s)))
            OnLeave(e, [this, e, s] {
                const QString t = f_->fieldText(slotName("GuarantorNIC", s));
                if (t.isEmpty() || IsNewIcText(t)) return;
                MsgBox(ChineseLanguage ? QStringLiteral("新身份证号码无效") : QStringLiteral("Invalid New IC Amount"),
                       MsgCritical, f_->LoanScreenMode);
                e->setFocus();
            });
        if (auto* pic = f_->findChild<QLineEdit*>(slotName("Pic1", s))) pic->setReadOnly(true);
    }
}

void LoanPartiesPart::setupSideRules()
{
    struct AmountRule { const char* name; const char* en; const char* zh; };
    // Checked as typed: a number passes unchanged, anything else keeps the box and the focus.
    const AmountRule kept[] = {{"IntroducerAmt", "Invalid Amount", "数额无效"},
                               {"OathsAmt", "Invalid Oaths Commission, Please check", "信用查询费无效，请检查"},
                               {"MiscAmt", "Invalid Misc Charges, Please check", "杂费无效，请检查"}};
    for (const AmountRule& r : kept)
        if (auto* e = f_->findChild<QLineEdit*>(QString::fromLatin1(r.name))) {
            const QString en = QString::fromLatin1(r.en), zh = QString::fromUtf8(r.zh);
            OnLeave(e, [this, e, en, zh] {
                if (e->text().trimmed().isEmpty() || IsAmountText(e->text())) return;
                MsgBox(ChineseLanguage ? zh : en, MsgCritical, f_->LoanScreenMode);
                e->setFocus();
            });
        }
    if (auto* e = f_->findChild<QLineEdit*>(QStringLiteral("SIBankAmt")))
        OnLeave(e, [this, e] {
            if (e->text().trimmed().isEmpty()) return;
            if (IsAmountText(e->text())) { e->setText(AmountDisplay(e->text())); return; }
            MsgBox(QStringLiteral("Invalid Amount"), MsgCritical, caption());
            e->setFocus();
        });
    if (auto* e = f_->findChild<QLineEdit*>(QStringLiteral("SIBankDate")))
        OnLeave(e, [this, e] {
            // The box may carry a date mask: its bare dashes are an empty box.
            const QString typed = f_->fieldText(QStringLiteral("SIBankDate"));
            if (typed.trimmed().isEmpty()) return;
            if (const auto d = DateDisplay(typed)) { e->setText(*d); return; }
            MsgBox(QStringLiteral("Invalid Date"), MsgCritical, caption());
            e->setFocus();
        });
    if (auto* e = f_->findChild<QLineEdit*>(QStringLiteral("PayOutAmt2")))
        OnLeave(e, [this, e] {
            if (e->text().trimmed().isEmpty()) return;
            if (IsAmountText(e->text())) { e->setText(AmountDisplay(e->text())); return; }
            MsgBox(ChineseLanguage ? QStringLiteral("数额无效") : QStringLiteral("Invalid Amount"), MsgCritical, caption());
            e->clear();
        });
    for (const char* n : {"Memo1", "Memo2"}) {
        QWidget* w = box(QString::fromLatin1(n));
        if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            OnLeave(p, [p] {
                const QString t = ApplyCapLock(p->toPlainText());
                if (t != p->toPlainText()) p->setPlainText(t);
            });
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            OnLeave(e, [e] { e->setText(ApplyCapLock(e->text())); });
    }
    for (const char* n : {"OathsAmt", "MiscAmt", "PayOutAmt2"})
        if (auto* e = f_->findChild<QLineEdit*>(QString::fromLatin1(n))) e->installEventFilter(this);
    for (const char* n : {"OwnerName", "PropertyStatus", "PropertyType"})
        if (QWidget* w = box(QString::fromLatin1(n))) {
            w->installEventFilter(this);
            w->setToolTip(QStringLiteral("Backspace to clear"));
        }
    if (QWidget* p = box(QStringLiteral("PayOutAmt2"))) p->setVisible(false);
}

void LoanPartiesPart::setupGrids()
{
    checklist_ = f_->findChild<QTableWidget*>(QStringLiteral("Vsd2"));
    cheques_ = f_->findChild<QTableWidget*>(QStringLiteral("vsd"));
    if (checklist_) {
        checklist_->setColumnCount(5);
        checklist_->setHorizontalHeaderLabels(kCheckListHeaders);
        auto* d = new GridRules(checklist_);
        d->canEdit = [this](const QModelIndex& i) {
            return !(i.column() == 1 && !cell(checklist_, i.row(), 1).isEmpty());
        };
        checklist_->setItemDelegate(d);
        checklist_->installEventFilter(this);
    }
    if (cheques_) {
        auto* d = new GridRules(cheques_);
        d->canEdit = [this](const QModelIndex& i) { return ChequeCellEditable(i.column(), cell(cheques_, i.row(), ChqColPayID)); };
        d->edited = [this](const QModelIndex& i, const QString& before) {
            const ChequeCellOutcome o = ChequeCellAfterEdit(i.column(), cell(cheques_, i.row(), i.column()));
            if (!o.message.isEmpty()) {
                MsgBox(o.message, MsgCritical, caption());
                setCell(cheques_, i.row(), i.column(), before);
            } else {
                setCell(cheques_, i.row(), i.column(), o.text);
            }
        };
        cheques_->setItemDelegate(d);
        cheques_->installEventFilter(this);
    }
}

bool LoanPartiesPart::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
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
                c->setCurrentIndex(-1);
                return true;
            }
    } else if (event->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(watched)) SelectAllText(e);
    }
    return QObject::eventFilter(watched, event);
}

// ---- Guarantors ----

void LoanPartiesPart::setSlotValues(int slot, const QMap<QString, QString>& values, bool withRelationship)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() == QLatin1String("GuarantorRelationship") && !withRelationship) continue;
        const QString name = slotName(it.key(), slot);
        if (auto* c = f_->findChild<QComboBox*>(name)) {
            if (it.value().isEmpty()) c->setCurrentIndex(-1);
            else f_->setFieldText(name, it.value());
        } else {
            f_->setFieldText(name, it.value());
        }
    }
}

void LoanPartiesPart::stagePhotoFrom(const QString& path, int slot)
{
    auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", slot));
    // Only a photo that reached the staging file is pending; a failed copy leaves what was pending.
    if (StageGuarantorPhoto(path, slot)) {
        f_->PendingGuarantorPhoto[slot] = StagedGuarantorPhoto(slot);
        QPixmap p;
        if (preview) preview->setPixmap(p.load(f_->PendingGuarantorPhoto[slot]) ? p : QPixmap());
    } else {
        f_->PendingGuarantorPhoto[slot].clear();
        if (preview) preview->setPixmap(QPixmap());
    }
}

void LoanPartiesPart::cmdCardReader_Click(int slot)
{
    const GuarantorCard read = ReadGuarantorCard(slot);
    auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", slot));
    if (!read.read()) {
        MsgBox(ChineseLanguage ? QStringLiteral("读卡机没有资料") : QStringLiteral("No Info Obtained From The Device"), MsgCritical,
               caption());
        if (preview) preview->setPixmap(QPixmap());
        f_->PendingGuarantorPhoto[slot].clear();
        return;
    }
    FillGuarantorFromCard(read.card, slot);
    f_->PendingGuarantorPhoto[slot] = read.stagedPhoto.isEmpty() ? StagedGuarantorPhoto(slot) : read.stagedPhoto;
    const QString loan = f_->fieldText(QStringLiteral("LoanID"));
    if (!loan.isEmpty()) {
        // A saved loan stores the photo at once; the path is written only for a photo that was stored.
        const GuarantorPhotoOutcome ph =
            SaveGuarantorPhoto(f_->PendingGuarantorPhoto[slot], f_->fieldText(QStringLiteral("CompCode")), loan, slot);
        if (ph.stored) {
            f_->setFieldText(slotName("Pic1", slot), ph.path);
            try {
                WriteGuarantorPhotoPath(loan, slot, ph.path);
            } catch (const DbError& e) {
                MsgBox(QStringLiteral("an error occur during saving record\n") + e.text(), MsgCritical, caption());
            }
        }
    }
    QPixmap p;
    if (preview) preview->setPixmap(p.load(f_->PendingGuarantorPhoto[slot]) ? p : QPixmap());
}

void LoanPartiesPart::FillGuarantorFromCard(const MyKadInfo& card, int slot)
{
    f_->setFieldText(slotName("GuarantorNIC", slot), CardNicLayout(card[0]));
    f_->setFieldText(slotName("GuarantorName", slot), card[1]);
    if (auto* g = f_->findChild<QComboBox*>(slotName("GuarantorGender", slot))) {
        const bool known = card[2] == QLatin1String("MALE") || card[2] == QLatin1String("FEMALE");
        g->setCurrentIndex(known ? g->findText(card[2]) : -1);
    }
    f_->setFieldText(slotName("GuarantorOIC", slot), card[3]);
    const char* address[] = {"GuarantorCompAdd1", "GuarantorCompAdd2", "GuarantorCompAdd3", "GuarantorCompPostCode",
                             "GuarantorCompCity", "GuarantorCompState"};
    for (int i = 0; i < 6; ++i) f_->setFieldText(slotName(QString::fromLatin1(address[i]), slot), card[5 + i]);
    selectCardRace(card[4], slot);
    const QString staged = StagedGuarantorPhoto(slot);
    QPixmap p;
    if (auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", slot))) preview->setPixmap(p.load(staged) ? p : QPixmap());
    f_->PendingGuarantorPhoto[slot] = staged;
}

void LoanPartiesPart::selectCardRace(const QString& race, int slot)
{
    auto* list = f_->findChild<QComboBox*>(slotName("GuarantorRace", slot));
    if (!list) return;
    if (race.isEmpty()) {
        list->setCurrentIndex(-1);
        return;
    }
    if (list->findText(race, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        AddCardRace(race);
        for (int s = 0; s < 2; ++s)
            if (auto* l = f_->findChild<QComboBox*>(slotName("GuarantorRace", s));
                l && l->findText(race, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
                QSignalBlocker b(l);
                l->addItem(race);
            }
    }
    list->setCurrentIndex(list->findText(race, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void LoanPartiesPart::Command7_Click(int slot)
{
    const QString current = f_->fieldText(slotName("Pic1", slot));
    const QString folder = current.isEmpty() ? QString() : QFileInfo(QDir::fromNativeSeparators(current)).absolutePath();
    const QString chosen = PickFile(f_, QStringLiteral("Select Images File"), folder,
                                    QStringLiteral("All Images|*.jpg|All File (*.*)|*.*"));
    if (chosen.isEmpty()) return;
    f_->setFieldText(slotName("Pic1", slot), chosen);
    const QString path = f_->fieldText(slotName("Pic1", slot));
    if (!path.isEmpty())
        UploadPhoto(QStringLiteral("Photo"), path, f_->fieldText(QStringLiteral("CompCode")), QString::number(slot));
}

void LoanPartiesPart::CmdGetGuarantor_Click(int slot)
{
    if (f_->fieldText(QStringLiteral("LoanID")).isEmpty()) {
        MsgBox(ChineseLanguage ? QStringLiteral("请先储存记录") : QStringLiteral("Please Save Record First"), MsgInformation, caption());
        return;
    }
    PopupParam2.clear();
    PickFromLookup(f_, QStringLiteral("CustPop"));
    if (!HandOverText.isEmpty()) {
        const QString code = HandOverText;
        HandOverText.clear();
        FillGuarantorFromCust(code, slot);
    }
}

void LoanPartiesPart::FillGuarantorFromCust(const QString& custId, int slot)
{
    std::optional<GuarantorValues> g;
    try {
        g = ReadGuarantorFromCustomer(custId);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, caption());
        return;
    }
    if (!g) return;
    setSlotValues(slot, g->fields, false);
    auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", slot));
    if (g->photo.isEmpty()) {
        if (preview) preview->setPixmap(QPixmap());
        return;
    }
    DownloadPhoto(g->compCode, g->photo, false);
    const QString local = QDir(PhotoFolder(g->compCode)).filePath(PhotoFileName(g->photo));
    stagePhotoFrom(PhotoFileName(g->photo).isEmpty() ? QString() : local, slot);
}

void LoanPartiesPart::GetPic_Click(int slot)
{
    const QString path = f_->fieldText(slotName("Pic1", slot));
    if (path.isEmpty() || f_->fieldText(QStringLiteral("LoanID")).isEmpty()) return;
    auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", slot));
    QPixmap p;
    if (p.load(path)) { preview->setPixmap(p); return; }
    preview->setPixmap(QPixmap());
    DownloadPhoto(f_->fieldText(QStringLiteral("CompCode")), path, false);
    if (p.load(path)) preview->setPixmap(p);
}

void LoanPartiesPart::ConfirmGuarantorLookup(int index)
{
    const auto key = GuarantorLookupKey(index);
    if (!key || f_->fieldText(slotName(key->field, key->slot)).isEmpty()) return;
    if (MsgBox(ChineseLanguage ? QStringLiteral("确定取得担保人资料?") : QStringLiteral("Confirm to retrieve guarantor info?"),
               MsgYesNo | MsgExclamation, caption()) == MsgResYes)
        LookupGuarantor(index);
}

void LoanPartiesPart::LookupGuarantor(int index)
{
    const auto key = GuarantorLookupKey(index);
    if (!key) return;
    std::optional<GuarantorValues> g;
    try {
        g = LookupGuarantorRow(*key, f_->fieldText(slotName(key->field, key->slot)), f_->fieldText(QStringLiteral("LoanID")));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, caption());
        return;
    }
    if (!g) {
        MsgBox(ChineseLanguage ? QStringLiteral("找不到资料") : QStringLiteral("No info found"), MsgExclamation, caption());
        return;
    }
    setSlotValues(key->slot, g->fields, true);
    if (!g->photo.isEmpty()) {
        DownloadPhoto(g->compCode, g->photo, false);
        const QString name = PhotoFileName(g->photo);
        stagePhotoFrom(name.isEmpty() ? QString() : QDir(PhotoFolder(g->compCode)).filePath(name), key->slot);
    } else if (auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", key->slot))) {
        preview->setPixmap(QPixmap());
    }
    MsgBox(ChineseLanguage ? QStringLiteral("担保人资料已填入") : QStringLiteral("Guarantor Info assigned"), MsgInformation, caption());
}

void LoanPartiesPart::LookupGuarantorIC(int index)
{
    const auto key = GuarantorInquiryKey(index);
    if (!key) return;
    const QString number = f_->fieldText(slotName(key->field, key->slot));
    if (number.isEmpty()) return;
    const MenuAction open = FindMenuAction(QStringLiteral("frmNIC"));
    if (!open) return;
    HandOverIC = number;
    open();
    HandOverIC.clear();
}

// ---- Second applicant and attorney ----

void LoanPartiesPart::SearchCust_Click()
{
    PopupParam2.clear();
    PickFromLookup(f_, QStringLiteral("CustPop"));
    if (HandOverText.isEmpty()) return;
    f_->setFieldText(QStringLiteral("CustID2"), HandOverText);
    HandOverText.clear();
    LoadSecondApplicant();
}

void LoanPartiesPart::LoadSecondApplicant()
{
    std::optional<SecondApplicant> a;
    try {
        a = ReadSecondApplicant(f_->fieldText(QStringLiteral("CustID2")));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, caption());
        return;
    }
    if (!a) return;
    f_->setFieldText(QStringLiteral("CustName2"), a->name);
    if (!a->nic.isEmpty()) f_->setFieldText(QStringLiteral("CustNIC2"), a->nic);
    f_->setFieldText(QStringLiteral("CustAdd12"), a->address);
}

void LoanPartiesPart::OwnerName_Click()
{
    auto* l17 = f_->findChild<QLabel*>(QStringLiteral("Label17"));
    if (!l17) return;
    try {
        l17->setText(OwnerCaption(f_->fieldText(QStringLiteral("OwnerName"))));
    } catch (const DbError&) {
        l17->clear();
    }
}

// ---- Import ----

void LoanPartiesPart::SSCommand3_Click()
{
    const QString cust = f_->fieldText(QStringLiteral("CustID"));
    if (cust.isEmpty()) {
        MsgBox(QStringLiteral("Customer Code is requried"), MsgCritical, caption());
        return;
    }
    PopupParam2 = cust;
    PickFromLookup(f_, QStringLiteral("AppPop"));
    PopupParam2.clear();
    if (HandOverText.isEmpty()) return;
    f_->setFieldText(QStringLiteral("AgreementNo"), HandOverText);
    HandOverText.clear();
    ImportApplication();
}

bool LoanPartiesPart::ImportApplication()
{
    BusyCursor busy;
    std::optional<ApplicationImport> app;
    try {
        app = ReadApplicationImport(f_->fieldText(QStringLiteral("AgreementNo")), f_->fieldText(QStringLiteral("CustID")));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, caption());
        return true;
    }
    if (!app) return true;
    const QString taken = ApplicationTakenMessage(*app, f_->fieldText(QStringLiteral("LoanID")));
    if (!taken.isEmpty()) {
        MsgBox(taken, MsgCritical, caption());
        return true;
    }
    for (const auto& [field, text] : app->terms) {
        if (field == QLatin1String("DragLoan")) {
            if (auto* c = f_->findChild<QComboBox*>(field)) c->setCurrentIndex(text.toInt());
        } else if (auto* c = f_->findChild<QComboBox*>(field); c && text.isEmpty()) {
            c->setCurrentIndex(-1);
        } else {
            f_->setFieldText(field, text);
        }
    }
    // The scheme list takes the application's value only when it is one of its entries.
    if (!app->Scheme.isEmpty()) f_->setFieldText(QStringLiteral("LoanPurpose"), app->Scheme);
    ImportedAppID = app->AppID;

    // The interest term starts at 0, as leaving the loan term box would set it.
    if (f_->fieldText(QStringLiteral("LoanTerm2")).trimmed().isEmpty()) f_->setFieldText(QStringLiteral("LoanTerm2"), QStringLiteral("0"));
    InstalmentFields in;
    in.LoanAmt = f_->fieldText(QStringLiteral("LoanAmt"));
    in.InsRate = f_->fieldText(QStringLiteral("InsRate"));
    in.LoanTerm = f_->fieldText(QStringLiteral("LoanTerm"));
    in.LoanTerm2 = f_->fieldText(QStringLiteral("LoanTerm2"));
    in.LoanTerm3 = f_->fieldText(QStringLiteral("LoanTerm3"));
    in.LoanTypeID = f_->fieldText(QStringLiteral("LoanTypeID"));
    if (auto* d = f_->findChild<QComboBox*>(QStringLiteral("DragLoan"))) in.DragLoan = d->currentIndex();
    const CalcOutcome calc = CalcInstalments(in, Sys.RoundedInstallment);
    if (calc.done) {
        f_->setFieldText(QStringLiteral("FirstPayment"), in.FirstPayment);
        f_->setFieldText(QStringLiteral("InstallmentAmt"), in.InstallmentAmt);
        f_->setFieldText(QStringLiteral("LastPayment"), in.LastPayment);
        f_->setFieldText(QStringLiteral("LoanBal"), in.LoanBal);
        f_->setFieldText(QStringLiteral("PayOutAmt2"), in.PayOutAmt2);
    } else if (!calc.message.isEmpty()) {
        MsgBox(calc.message, MsgCritical, f_->LoanScreenMode);
    }
    for (const auto& [field, text] : app->collateral) {
        if (auto* c = f_->findChild<QComboBox*>(field); c && !c->isEditable() && text.isEmpty()) c->setCurrentIndex(-1);
        else if (field == QLatin1String("TitleType") && c) c->setEditText(text);
        else f_->setFieldText(field, text);
    }
    if (!app->CustID2.isEmpty()) f_->setFieldText(QStringLiteral("CustID2"), app->CustID2);
    if (!f_->fieldText(QStringLiteral("CustID2")).isEmpty()) LoadSecondApplicant();
    return true;
}

// ---- Linked windows ----

void LoanPartiesPart::reloadLoan()
{
    const QString code = f_->fieldText(QStringLiteral("LoanID"));
    f_->CmdClear_Click();
    f_->setFieldText(QStringLiteral("LoanID"), code);
    f_->LoadLoan();
}

void LoanPartiesPart::SSCommand1_Click()
{
    const QString loan = f_->fieldText(QStringLiteral("LoanID"));
    const MenuAction open = FindMenuAction(QStringLiteral("Invoicefrm"));
    if (loan.isEmpty() || !open) return;
    HandOverLoanID = loan;
    HandOverChargeKind = QStringLiteral("Credit Note");
    open();
    HandOverLoanID.clear();
    reloadLoan();
}

void LoanPartiesPart::SSCommand2_Click()
{
    const QString loan = f_->fieldText(QStringLiteral("LoanID"));
    const MenuAction open = FindMenuAction(QStringLiteral("Drawdown"));
    if (loan.isEmpty() || !open) return;
    DrawdownChanged = false;
    HandOverDrawdownID.clear();
    HandOverDrawdownLoanID = loan;
    open();
    if (!DrawdownChanged) return;
    DataChanged = true;
    reloadLoan();
}

void LoanPartiesPart::SSCommand4_Click()
{
    const QString loan = f_->fieldText(QStringLiteral("LoanID"));
    const MenuAction open = FindMenuAction(QStringLiteral("Settlementfrm"));
    if (loan.isEmpty() || !open) return;
    HandOverLoanID = loan;
    PaymentSaved = false;
    open();
    HandOverLoanID.clear();
    if (PaymentSaved) reloadLoan();
}

void LoanPartiesPart::SSCommand5_Click()
{
    const QString cust = f_->fieldText(QStringLiteral("CustID"));
    const MenuAction open = FindMenuAction(QStringLiteral("AMLAFrm"));
    if (cust.isEmpty() || !open) return;
    if (MsgBox(QStringLiteral("Confirm to report AML/CFT STR to Bank Negara ?"), MsgYesNo | MsgExclamation, caption()) != MsgResYes)
        return;
    HandOverSTRCustID = cust;
    HandOverSTRID = f_->LoanAmlaId;
    HandOverSTRLoanID = f_->fieldText(QStringLiteral("LoanID"));
    HandOverSTRPayID.clear();
    open();
    f_->LoanAmlaId = HandOverSTRID;
    HandOverSTRCustID.clear();
    HandOverSTRID.clear();
    HandOverSTRLoanID.clear();
    HandOverSTRPayID.clear();
}

// ---- Grids ----

bool LoanPartiesPart::LoadLoanCheckList(bool tmpl)
{
    if (!checklist_) return false;
    QVector<CheckListRow> rows;
    try {
        rows = ReadLoanCheckList(f_->fieldText(QStringLiteral("LoanID")), tmpl);
    } catch (const DbError&) {
        rows.clear();
    }
    checklist_->setRowCount(0);
    checklist_->setHorizontalHeaderLabels(ChineseLanguage ? kCheckListHeadersZh : kCheckListHeaders);
    checklist_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        setCell(checklist_, r, 0, QString::number(r + 1));
        setCell(checklist_, r, 1, rows[r].desc);
        setCell(checklist_, r, 2, rows[r].detail);
        setTick(checklist_, r, rows[r].checked);
        setCell(checklist_, r, 4, rows[r].remarks);
    }
    return !rows.isEmpty();
}

void LoanPartiesPart::renumber(QTableWidget* grid)
{
    for (int r = 0; r < grid->rowCount(); ++r) setCell(grid, r, 0, QString::number(r + 1));
}

void LoanPartiesPart::checklistKey(int key)
{
    QTableWidget* g = checklist_;
    if (key == Qt::Key_Insert) {
        const int r = g->rowCount();
        g->insertRow(r);
        for (int c : {0, 1, 2, 4}) setCell(g, r, c, QString());
        setTick(g, r, 2);
        renumber(g);
        return;
    }
    if (g->rowCount() == 0) return;
    const int r = g->currentRow() < 0 ? 0 : g->currentRow();
    const QString doc = cell(g, r, 1);
    if (doc.isEmpty() || MsgBox(QStringLiteral("Confirm to delete checklist ") + doc + QStringLiteral(" ?"),
                                MsgYesNo | MsgExclamation, caption()) == MsgResYes)
        g->removeRow(r);
    renumber(g);
}

void LoanPartiesPart::chequeKey(int key)
{
    QTableWidget* g = cheques_;
    if (key == Qt::Key_Insert) {
        const int r = g->rowCount();
        g->insertRow(r);
        for (int c = 0; c < g->columnCount(); ++c) setCell(g, r, c, QString());
        renumber(g);
        return;
    }
    if (g->rowCount() == 0) return;
    const int r = g->currentRow() < 0 ? 0 : g->currentRow();
    if (!cell(g, r, ChqColPayID).isEmpty()) {
        MsgBox(QStringLiteral("cannot delete cheque"), MsgCritical, caption());
        return;
    }
    const QString date = cell(g, r, ChqColDate);
    if (date.isEmpty() || MsgBox(QStringLiteral("Confirm to delete cheque ") + date + QStringLiteral(" ?"),
                                 MsgYesNo | MsgExclamation, caption()) == MsgResYes)
        g->removeRow(r);
    renumber(g);
}
