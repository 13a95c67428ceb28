/*
 * Checks the grid of documents kept for a customer, from reading the stored rows to attaching and
 * opening files. The tests drive the grid functions on a bare QTableWidget, while a
 * ScriptedResponder answers the messages and a hook takes the place of the file dialog. A line
 * goes through fixed stages: it is inserted and numbered, given a description, then given a file,
 * which is copied into the company's folder under a drawn number; lines without a file are left
 * out of the save.
 */
#include "customers/custdocuments.h"
#include "customers/ui/NewCustFrm_documents.h"
#include "customers/ui/NewCustFrm_photos.h"
#include "test_custloans_fixture.h"
#include <QDir>
#include <QFile>
#include <QTableWidget>

class CustDocumentsTest : public CustTabTest {
protected:
    void SetUp() override
    {
        CustTabTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addCustomer("A0012", "HQ");
        src_ = home_ + "/scans";
        // mkpath creates the missing parents too, so this one call also makes the scans folder.
        QDir().mkpath(src_ + "/v1.2");
        // The names cover two dots, an extension in capitals, a type that is refused, and no
        // extension, the last also inside a folder with a dot in its name. Each file contains its
        // own name.
        for (const char* n : {"ic.copy.pdf", "salary.PNG", "tool.exe", "letter", "v1.2/letter"}) {
            QFile f(src_ + "/" + n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(n);
        }
    }
    void TearDown() override
    {
        // The hook set by a test refers to that test's local variables, which are gone by now, so
        // it must not stay in place.
        SetPickFileHook({});
        CustTabTest::TearDown();
    }
    static QStringList column(QTableWidget& g, int c)
    {
        QStringList out;
        // QTableWidget returns null for a cell that was never set; it is read as empty text.
        for (int r = 0; r < g.rowCount(); ++r) out << (g.item(r, c) ? g.item(r, c)->text() : QString());
        return out;
    }
    QString src_;
};

TEST_F(CustDocumentsTest, ListedInNumberOrder)
{
    // Inserted as 3, 1, 2, so that rows returned in the order of insertion would fail.
    for (const auto& [no, desc] : {std::pair{3, "bill"}, std::pair{1, "ic"}, std::pair{2, "salary"}})
        Exec("INSERT INTO DocumentMast (CustID, DocNo, CompCode, DocDesc, DocName, UserID, DateCreated) VALUES "
             "('A0012', ?, 'HQ', ?, ?, 'CLERK1', ?)",
             {no, QString::fromLatin1(desc), QStringLiteral("HQ#D000%1.pdf").arg(no), QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7))});
    Exec("INSERT INTO DocumentMast (CustID, CompCode, DocDesc) VALUES ('B1', 'HQ', 'no number')");
    const auto rows = ReadCustomerDocuments("A0012");
    ASSERT_EQ(rows.size(), 3);
    // The number is shown with a blank after it, in the stored rows as well as in the lines
    // inserted by hand.
    EXPECT_EQ(rows[0].no, "1 ");
    EXPECT_EQ(rows[0].desc, "ic");
    EXPECT_EQ(rows[2].no, "3 ");
    EXPECT_EQ(rows[2].name, "HQ#D0003.pdf");
    EXPECT_EQ(rows[1].created, "01-05-2024 09:05:07");
    const auto nulls = ReadCustomerDocuments("B1");
    ASSERT_EQ(nulls.size(), 1);
    // A missing number reads as 0 and a missing file name as empty text.
    EXPECT_EQ(nulls[0].no, "0 ");
    EXPECT_EQ(nulls[0].name, "");

    QTableWidget g;
    FillCustomerDocuments(&g, "A0012", "t");
    EXPECT_EQ(column(g, 0), QStringList({"1 ", "2 ", "3 "}));
    EXPECT_EQ(g.toolTip(), "Insert Key to insert new line, Delete Key to remove line, F2 to Edit, Double click to view document");
    // The grid still holds three rows from the call before; a customer without documents has to
    // clear them.
    FillCustomerDocuments(&g, "NONE", "t");
    EXPECT_EQ(g.rowCount(), 0);
}

TEST_F(CustDocumentsTest, InsertDeleteAndRenumber)
{
    ScriptedResponder resp;
    QTableWidget g;
    SetupDocumentGrid(&g);
    EXPECT_FALSE(RemoveDocumentRow(&g, "cap")); // no rows: nothing asked
    EXPECT_TRUE(resp.prompts().isEmpty());
    DocumentGrid_KeyDown(&g, Qt::Key_Insert, "HQ", "cap");
    DocumentGrid_KeyDown(&g, Qt::Key_Insert, "HQ", "cap");
    DocumentGrid_KeyDown(&g, Qt::Key_Insert, "HQ", "cap");
    EXPECT_EQ(column(g, 0), QStringList({"1 ", "2 ", "3 "}));
    g.item(0, 1)->setText("ic");
    g.item(1, 1)->setText("salary");
    g.item(2, 1)->setText("bill");
    // The current row decides which line is removed, here the second, salary, and its description
    // appears in the question.
    g.setCurrentCell(1, 1);
    resp.answer(MsgResNo);
    EXPECT_FALSE(RemoveDocumentRow(&g, "Edit Customer - Head Office"));
    EXPECT_EQ(resp.lastText(), "Confirm to remove salary item ?");
    EXPECT_EQ(resp.lastTitle(), "Edit Customer - Head Office");
    EXPECT_EQ(g.rowCount(), 3);
    resp.answer(MsgResYes);
    EXPECT_TRUE(RemoveDocumentRow(&g, "cap"));
    // The line that was third is renumbered to 2, so the numbers stay without a gap.
    EXPECT_EQ(column(g, 0), QStringList({"1 ", "2 "}));
    EXPECT_EQ(column(g, 1), QStringList({"ic", "bill"}));

    // Rows without a file are not saved.
    g.item(1, 2)->setText("HQ#D0009.pdf");
    // The grid has two lines, but ic has no file, so bill alone is returned.
    const auto save = DocumentSaveRows(&g);
    ASSERT_EQ(save.size(), 1);
    EXPECT_EQ(save[0].desc, "bill");
    EXPECT_EQ(save[0].name, "HQ#D0009.pdf");
}

TEST_F(CustDocumentsTest, AttachChecksNumberingAndCopy)
{
    ScriptedResponder resp;
    QTableWidget g;
    SetupDocumentGrid(&g);
    InsertDocumentRow(&g);
    QString pick;
    int dialogs = 0;
    // The lambda captures by reference, so each new value of pick steers the next dialog, and
    // dialogs tells whether one was opened at all.
    SetPickFileHook([&](QWidget*, const QString& title, const QString&, const QString& filter) {
        ++dialogs;
        EXPECT_EQ(title, "Select Documents / Images File");
        EXPECT_EQ(filter, "All Images|*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.png;*.gif;*.pdf|All File (*.*)|*.*");
        return pick;
    });
    // The company's documents are numbered in NumberMast under the company code followed by #D.
    // The text is empty until the first number is drawn.
    auto counter = [] { return QueryValue("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ#D'"); };

    // No description: no dialog, no number.
    EXPECT_FALSE(DocumentGrid_KeyDown(&g, Qt::Key_F3, "HQ", "cap") && g.item(0, 2)->text() != "");
    EXPECT_EQ(resp.lastText(), "Please input description before adding documents");
    EXPECT_EQ(resp.prompts().last().style & 0x70, int(MsgInformation));
    EXPECT_EQ(dialogs, 0);
    g.item(0, 1)->setText("ic");
    EXPECT_TRUE(DocumentGrid_BeforeEdit(&g, 0, 1));

    struct Refusal { QString path; const char* message; };
    const Refusal refusals[] = {
        {src_ + "/letter", "Invalid filename"},
        {src_ + "/v1.2/letter", "Invalid filename"},   // a dot in a folder is no extension
        {src_ + "/tool.exe", "Invalid file type, only documents and images can be attached"},
        {src_ + "/gone.pdf", "File not found"},
    };
    for (const Refusal& r : refusals) {
        pick = r.path;
        EXPECT_FALSE(AttachDocument(&g, "HQ", "cap"));
        EXPECT_EQ(resp.lastText(), QString::fromLatin1(r.message)) << r.path.toStdString();
        // A refused file uses up no number, which is why the first accepted one below becomes
        // HQ#D0001.
        EXPECT_EQ(counter(), "") << "no number drawn";
        EXPECT_EQ(g.item(0, 2)->text(), "");
    }
    // An empty path is what a cancelled dialog returns: no message, no change.
    pick.clear(); // cancelled
    resp.clear();
    EXPECT_FALSE(AttachDocument(&g, "HQ", "cap"));
    EXPECT_TRUE(resp.prompts().isEmpty());

    pick = src_ + "/ic.copy.pdf";
    ASSERT_TRUE(AttachDocument(&g, "HQ", "cap"));
    // The stored name is built from the series and the last extension alone: ic.copy.pdf becomes
    // HQ#D0001.pdf.
    EXPECT_EQ(g.item(0, 2)->text(), "HQ#D0001.pdf");
    EXPECT_EQ(g.item(0, 3)->text(), "CLERK1");
    EXPECT_EQ(g.item(0, 4)->text(), "10-06-2024 10:30:00");
    EXPECT_TRUE(QFile::exists(PhotoRoot + "/HQ/HQ#D0001.pdf"));
    // The description is fixed once a file is attached; the other columns never edit.
    EXPECT_FALSE(DocumentGrid_BeforeEdit(&g, 0, 1));
    for (int c : {0, 2, 3, 4}) EXPECT_FALSE(DocumentGrid_BeforeEdit(&g, 0, c));
    // The cell's own flag has to agree with the BeforeEdit answer, because Qt goes by the flag
    // when it opens an editor.
    EXPECT_FALSE(g.item(0, 1)->flags() & Qt::ItemIsEditable);
    resp.clear();
    EXPECT_FALSE(AttachDocument(&g, "HQ", "cap"));
    EXPECT_EQ(resp.lastText(), "No changes on existing documents");

    // The company's series runs on for any customer.
    InsertDocumentRow(&g);
    g.item(1, 1)->setText("salary");
    pick = src_ + "/salary.PNG";
    ASSERT_TRUE(AttachDocument(&g, "HQ", "cap"));
    // The extension keeps its capitals, and the number follows on from the first file.
    EXPECT_EQ(g.item(1, 2)->text(), "HQ#D0002.PNG");
    const DocumentAttach other = AttachDocumentFile("BR", src_ + "/ic.copy.pdf");
    // Each company counts for itself, so BR starts at 1 while HQ is already at 2.
    EXPECT_EQ(other.fileName, "BR#D0001.pdf");
}

TEST_F(CustDocumentsTest, StoredNamesStayInsideThePhotoFolder)
{
    EXPECT_EQ(DocumentPath("HQ", "HQ#D0001.pdf"), PhotoRoot + "/HQ/HQ#D0001.pdf");
    // Names that climb to a parent folder, contain a separator or a drive, or are empty give an
    // empty path.
    for (const char* bad : {"../../etc/passwd", "..", "a/b.pdf", "C:\\x.pdf", ""})
        EXPECT_TRUE(DocumentPath("HQ", bad).isEmpty()) << bad;
    // The company code becomes a folder of the path, so it is checked in the same way.
    EXPECT_TRUE(DocumentPath("..", "HQ#D0001.pdf").isEmpty());

    ScriptedResponder resp;
    QTableWidget g;
    SetDocumentGridRows(&g, {{"1 ", "evil", "../../secret.pdf", "X", ""}, {"2 ", "none", "", "", ""}});
    g.setCurrentCell(1, 1);
    EXPECT_FALSE(OpenCustomerDocument(&g, "HQ")); // no file: nothing happens
    EXPECT_TRUE(resp.prompts().isEmpty());
    g.setCurrentCell(0, 1);
    // A stored name that would lead out of the folder is reported like a file that does not exist.
    EXPECT_FALSE(OpenCustomerDocument(&g, "HQ"));
    EXPECT_EQ(resp.lastText(), "File not found");
    EXPECT_EQ(resp.lastTitle(), "Open Documents");
}
