/*
 * Exercises the photo functions on bare labels and edit boxes, without the customer screen. A
 * picked file is checked, copied to company/customer-slot.jpg under PhotoRoot and recorded in the
 * matching Pic column, after which the box and the preview follow. Loading has its own set of
 * outcomes, which decide the message and whether the user is held at the box. A card photo that is
 * not on disk goes through flags kept by the caller: one asks for a fetch, the next waits for the
 * file to arrive. The pick hook and the language are global, so they are put back after use.
 */
#include "core/photos.h"
#include "core/language.h"
#include "customers/custphotos.h"
#include "customers/ui/NewCustFrm_photos.h"
#include "test_custloans_fixture.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <unistd.h>

// Provides customer A0012 of HQ, a real picture, and a text file that bears a picture's extension.
class CustPhotosTest : public CustTabTest {
protected:
    void SetUp() override
    {
        CustTabTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addCustomer("A0012", "HQ");
        src_ = home_ + "/incoming";
        QDir().mkpath(src_);
        picture_ = src_ + "/face.png";
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::green);
        ASSERT_TRUE(img.save(picture_, "PNG"));
        // The name says .jpg but the content is text, so a test of the extension alone would let
        // it through.
        notPicture_ = src_ + "/notes.jpg";
        QFile f(notPicture_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no picture");
    }
    void TearDown() override
    {
        SetPickFileHook({});
        CustTabTest::TearDown();
    }
    QString src_, picture_, notPicture_;
};

TEST_F(CustPhotosTest, SlotPathsAndDialogFolder)
{
    EXPECT_EQ(PhotoSlotPath("HQ", "A0012", 4), PhotoRoot + "/HQ/A0012-4.jpg");
    EXPECT_EQ(PhotoSlotPath("HQ", "A0012", 1), PhotoRoot + "/HQ/A0012-1.jpg"); // not the card photo's A0012.jpg
    // These codes would climb out of the photo folder, leave out the customer, or name a slot
    // outside 1 to 5. The answer is an empty path, which a caller has to test for before using it.
    for (const auto& [comp, cust, slot] : {std::tuple{"..", "A0012", 1}, std::tuple{"HQ/../x", "A0012", 1},
                                           std::tuple{"HQ", "../A", 1}, std::tuple{"HQ", "", 1}, std::tuple{"HQ", "A0012", 6},
                                           std::tuple{"HQ", "A0012", 0}})
        EXPECT_TRUE(PhotoSlotPath(comp, cust, slot).isEmpty()) << comp << " " << cust << " " << slot;
    // The folder is the text up to and including the last separator, be it a backslash or a slash.
    // A text without a separator comes back unchanged.
    EXPECT_EQ(PhotoDialogStartFolder("D:\\Pics\\a.jpg"), "D:\\Pics\\");
    EXPECT_EQ(PhotoDialogStartFolder("/pics/a.jpg"), "/pics/");
    EXPECT_EQ(PhotoDialogStartFolder("a.jpg"), "a.jpg");
    EXPECT_EQ(PhotoDialogStartFolder(""), "");
    // A stored or typed path is only looked for in the company folder by its file name.
    EXPECT_EQ(CompanyPhotoPath("HQ", "C:\\Kestrel\\Photo\\HQ\\A0012.jpg"), PhotoRoot + "/HQ/A0012.jpg");
    // The last part of this path is "..", which would lead out of the company folder, so it gives
    // no path.
    EXPECT_TRUE(CompanyPhotoPath("HQ", "x/..").isEmpty());
    EXPECT_TRUE(CompanyPhotoPath("HQ", "").isEmpty());
}

TEST_F(CustPhotosTest, EachLoadOutcomeAndItsMessage)
{
    // A folder with a picture's name exists and yet cannot be read as a file, which produces the
    // OpenError outcome.
    QDir().mkpath(src_ + "/folder.jpg");
    struct Case { QString path; PhotoLoad outcome; const char* message; const char* chinese; bool keepsFocus; };
    // NotFound and InvalidPath differ by the folder: src_ exists and just the file is absent,
    // whereas nofolder itself does not exist. With OpenError the user gets a message but may leave
    // the box.
    const Case cases[] = {
        {"", PhotoLoad::Empty, "", "", false},
        {picture_, PhotoLoad::Ok, "", "", false},
        {src_ + "/missing.jpg", PhotoLoad::NotFound, "Photo not found", "相片找不到", true},
        {src_ + "/nofolder/x.jpg", PhotoLoad::InvalidPath, "Invalid path", "路径不正确", true},
        {notPicture_, PhotoLoad::InvalidFormat, "Invalid Photo format", "不是相片程式", true},
        {src_ + "/folder.jpg", PhotoLoad::OpenError, "Open error", "开启不到", false},
    };
    for (const Case& c : cases) {
        // A new label for each case, so a picture loaded by an earlier one cannot be mistaken for
        // this one's.
        QLabel shown;
        EXPECT_EQ(LoadPhotoInto(&shown, c.path), c.outcome) << c.path.toStdString();
        EXPECT_EQ(PhotoLoadMessage(c.outcome), QString::fromUtf8(c.message));
        // The text is chosen when the message is asked for, so the same outcome can be read in
        // both languages.
        SetLanguage(true);
        EXPECT_EQ(PhotoLoadMessage(c.outcome), QString::fromUtf8(c.chinese));
        SetLanguage(false);
        EXPECT_EQ(PhotoLoadKeepsFocus(c.outcome), c.keepsFocus);
        EXPECT_EQ(!shown.pixmap().isNull(), c.outcome == PhotoLoad::Ok);
    }
    EXPECT_EQ(PhotoLoadMessage(PhotoLoad::NotAccessible), "Photo not accessable");
    EXPECT_TRUE(PhotoLoadKeepsFocus(PhotoLoad::NotAccessible));
    if (geteuid() != 0) { // root reads any file
        const QString locked = src_ + "/locked.jpg";
        QFile::copy(picture_, locked);
        // With write permission alone the file is found but its owner cannot read it.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        EXPECT_EQ(CheckPhotoPath(locked), PhotoLoad::NotAccessible);
    }

    // Leaving a box: the message with the application's title, the preview cleared.
    ScriptedResponder resp;
    ActionTitle = "Kestrel";
    QLineEdit box;
    QLabel preview;
    box.setText(picture_);
    // True lets the focus go on, false keeps the user at the box. An unknown file therefore gives
    // false below.
    EXPECT_TRUE(PhotoSlot_LostFocus(&box, &preview));
    EXPECT_FALSE(preview.pixmap().isNull());
    EXPECT_TRUE(resp.prompts().isEmpty());
    box.setText(src_ + "/missing.jpg");
    EXPECT_FALSE(PhotoSlot_LostFocus(&box, &preview));
    EXPECT_EQ(resp.lastText(), "Photo not found");
    EXPECT_EQ(resp.lastTitle(), "Kestrel");
    // The picture of the former path must not stay beside a path that cannot be shown.
    EXPECT_TRUE(preview.pixmap().isNull());
    box.setText(src_ + "/folder.jpg");
    SetLanguage(true);
    EXPECT_TRUE(PhotoSlot_LostFocus(&box, &preview)); // focus stays where it went
    EXPECT_EQ(resp.lastText(), "开启不到");
    SetLanguage(false);
}

TEST_F(CustPhotosTest, ChangeKeyAndFetchFlags)
{
    QLabel jpn, img;
    bool wanted = false;
    // The flag is the caller's own variable, passed by reference and kept between calls. A missing
    // file sets it, a loaded picture leaves it alone, and an empty path clears it.
    PhotoSlot_Change(1, src_ + "/missing.jpg", &jpn, wanted);
    EXPECT_TRUE(wanted);
    PhotoSlot_Change(1, picture_, &jpn, wanted);
    EXPECT_TRUE(wanted); // a success leaves the flag
    EXPECT_FALSE(jpn.pixmap().isNull());
    PhotoSlot_Change(1, "", &jpn, wanted);
    EXPECT_FALSE(wanted);
    EXPECT_TRUE(jpn.pixmap().isNull());
    bool other = false;
    PhotoSlot_Change(3, src_ + "/missing.jpg", &img, other);
    EXPECT_FALSE(other); // slots 2 to 5 raise no flag

    QLineEdit box;
    box.setText(picture_);
    EXPECT_FALSE(PhotoSlot_KeyPress(&box, Qt::Key_A));
    // True tells the caller that the key has been dealt with. Backspace empties the whole box at
    // once and does not take off a single character.
    EXPECT_TRUE(PhotoSlot_KeyPress(&box, Qt::Key_Backspace));
    EXPECT_TRUE(box.text().isEmpty());
    bool retrieve = false;
    RetrieveCardPhoto("", retrieve);
    EXPECT_FALSE(retrieve);
    // A path is enough to ask for retrieval: this file is already on disk and the flag is raised
    // all the same.
    RetrieveCardPhoto(picture_, retrieve);
    EXPECT_TRUE(retrieve);
}

TEST_F(CustPhotosTest, BrowsingStoresTheSlotPictureAtOnce)
{
    ScriptedResponder resp;
    QLineEdit box;
    QLabel preview;
    QString askedFolder, askedTitle, pick = picture_;
    // The hook reads pick by reference, so the later steps change the answer by changing that
    // variable. The title and folder it is given are kept for checking.
    SetPickFileHook([&](QWidget*, const QString& title, const QString& folder, const QString&) {
        askedTitle = title;
        askedFolder = folder;
        return pick;
    });
    // No customer code yet.
    EXPECT_FALSE(UploadPhotoSlot(&box, 4, "", "HQ", &preview, "New Customer - Head Office"));
    EXPECT_EQ(resp.lastText(), "Please save Customer Profile first before upload photo");
    EXPECT_EQ(resp.prompts().last().style & 0x70, int(MsgExclamation));
    // Still empty, so the refusal came before the picker was opened.
    EXPECT_TRUE(askedTitle.isEmpty());

    const QString target = PhotoRoot + "/HQ/A0012-4.jpg";
    // The text already in the box decides the folder in which the picker starts.
    box.setText("D:\\Pics\\a.jpg");
    ASSERT_TRUE(UploadPhotoSlot(&box, 4, "A0012", "HQ", &preview, "Edit Customer - Head Office"));
    EXPECT_EQ(askedTitle, "Select Images File");
    EXPECT_EQ(askedFolder, "D:\\Pics\\");
    EXPECT_EQ(box.text(), target);
    EXPECT_TRUE(QFile::exists(target));
    QFile a(picture_), b(target);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // The copy is not converted: the target ends in .jpg but holds the bytes of the PNG that was
    // picked.
    EXPECT_EQ(a.readAll(), b.readAll()); // byte for byte
    EXPECT_EQ(QueryValue("SELECT Pic4 FROM CustMast WHERE CustID = 'A0012'"), target);
    EXPECT_FALSE(preview.pixmap().isNull());

    // Choosing the slot's own file: nothing copied or written.
    Exec("UPDATE CustMast SET Pic4 = 'old' WHERE CustID = 'A0012'");
    pick = target;
    EXPECT_FALSE(UploadPhotoSlot(&box, 4, "A0012", "HQ", &preview, "c"));
    // The marker put in by hand is still there. Had the path been written again, the target would
    // stand in its place.
    EXPECT_EQ(QueryValue("SELECT Pic4 FROM CustMast WHERE CustID = 'A0012'"), "old");
    EXPECT_EQ(box.text(), target);

    // Cancelled: the slot is unchanged.
    pick.clear();
    // An empty pick stands for a cancelled dialog; this text shows whether the box was touched.
    box.setText("keep");
    EXPECT_FALSE(UploadPhotoSlot(&box, 2, "A0012", "HQ", &preview, "c"));
    EXPECT_EQ(box.text(), "keep");

    // A file that is no picture is refused before anything is copied.
    pick = notPicture_;
    resp.clear();
    EXPECT_FALSE(UploadPhotoSlot(&box, 2, "A0012", "HQ", &preview, "c"));
    EXPECT_EQ(resp.lastText(), "Invalid Photo format");
    EXPECT_FALSE(QFile::exists(PhotoRoot + "/HQ/A0012-2.jpg"));
    EXPECT_EQ(box.text(), "keep");
    EXPECT_EQ(QueryValue("SELECT COALESCE(Pic2, '') FROM CustMast WHERE CustID = 'A0012'"), "");

    // Slot 1 gets A0012-1.jpg beside the card photo.
    pick = picture_;
    // Both names start with A0012, so an upload that dropped the slot number would overwrite this
    // file.
    QFile::copy(picture_, PhotoRoot + "/HQ/A0012.jpg");
    ASSERT_TRUE(UploadPhotoSlot(&box, 1, "A0012", "HQ", &preview, "c"));
    EXPECT_TRUE(QFile::exists(PhotoRoot + "/HQ/A0012.jpg"));
    EXPECT_EQ(QueryValue("SELECT Pic1 FROM CustMast WHERE CustID = 'A0012'"), PhotoRoot + "/HQ/A0012-1.jpg");

    // A company code that would leave the photo folder stores nothing.
    resp.clear();
    EXPECT_FALSE(UploadPhotoSlot(&box, 3, "A0012", "../HQ", &preview, "c"));
    EXPECT_EQ(resp.lastText(), "Invalid path");
}

TEST_F(CustPhotosTest, CopyFailureKeepsTheOlderFile)
{
    const QString target = PhotoRoot + "/HQ/A0012-5.jpg";
    QDir().mkpath(PhotoRoot + "/HQ");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older picture");
    old.close();
    // The source does not exist, so the copy fails while a good file already lies at the target.
    // The older file may be given up only after the new one has been written in full.
    const PhotoSlotStore s = StorePhotoSlot("HQ", "A0012", 5, src_ + "/missing.jpg");
    EXPECT_EQ(s.status, PhotoSlotStore::CopyFailed);
    // Just the first line is compared, as the detail that follows it can differ.
    EXPECT_TRUE(PhotoStoreFailureMessage(s).startsWith("Fail to save photo\n"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "older picture");
}

TEST_F(CustPhotosTest, TimerFetchesMissingCardPhotosOnceAndShowsThemOnArrival)
{
    const QString pic1 = PhotoRoot + "/HQ/A0012.jpg";
    const QString pic6 = PhotoRoot + "/HQ/A0012-6.jpg";
    PhotoTimerFlags f;
    f.cardPhotoFetchWanted = true;
    f.spousePhotoFetchWanted = true;
    QStringList fetched, shown;
    // Only notes the request, so the file stays away as it would with a slow fetch, until the test
    // copies it in.
    auto fetch = [&](const QString& comp, const QString& path) { fetched << comp + ":" + path; };
    auto show = [&](int slot, const QString& path) {
        shown << QString::number(slot);
        return QFile::exists(path);
    };
    // For the card photo, the wanted flag turns into show-pending as soon as the fetch is
    // requested. The spouse flag stays up, because there is no path to request.
    PhotoTimerTick(f, "HQ", pic1, "", show, fetch); // Pic6 empty: never fetched
    EXPECT_EQ(fetched, QStringList({"HQ:" + pic1}));
    EXPECT_FALSE(f.cardPhotoFetchWanted);
    EXPECT_TRUE(f.cardPhotoShowPending);
    EXPECT_TRUE(f.spousePhotoFetchWanted);
    EXPECT_FALSE(f.spousePhotoShowPending);

    // Show-pending makes the tick try to show the photo again, and since the wanted flag is down
    // no second request goes out.
    PhotoTimerTick(f, "HQ", pic1, "", show, fetch); // not arrived: tried again, not fetched again
    EXPECT_EQ(fetched.size(), 1);
    EXPECT_TRUE(f.cardPhotoShowPending);

    QDir().mkpath(PhotoRoot + "/HQ");
    QFile::copy(picture_, pic1);
    PhotoTimerTick(f, "HQ", pic1, "", show, fetch);
    EXPECT_FALSE(f.cardPhotoShowPending);

    // A spouse photo that is present but cannot be shown is not fetched.
    QFile bad(pic6);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("x");
    bad.close();
    fetched.clear();
    // The file is on disk but show reports failure. Fetching would not help, so the spouse flag
    // stays wanted and nothing becomes pending.
    PhotoTimerTick(f, "HQ", pic1, pic6, [](int, const QString&) { return false; }, fetch);
    EXPECT_TRUE(fetched.isEmpty());
    EXPECT_TRUE(f.spousePhotoFetchWanted);
    EXPECT_FALSE(f.spousePhotoShowPending);

    // A path recorded on another workstation is shown from the company folder.
    QLabel jpn;
    bool wanted = false;
    // With a company given, the file name alone is looked up in that company's folder. It is found
    // there because the card photo was copied in above.
    PhotoSlot_Change(1, "C:\\Other\\Photo\\HQ\\A0012.jpg", &jpn, wanted, "HQ");
    EXPECT_FALSE(wanted);
    EXPECT_FALSE(jpn.pixmap().isNull());
}
