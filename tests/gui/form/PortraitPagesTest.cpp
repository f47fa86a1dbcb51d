// The portrait chooser, its default portraits and the picture crop, against the
// phonebook service's portrait table as seeded: what each hands to the contact editor,
// and the crop's geometry under the mouse.
#include "FormPhoneBook/OvFormCreateContact.h"
#include "FormPhoneBook/OvFormPbPhoto.h"
#include "FormPhoneBook/OvFormPbPhotoDefault.h"
#include "FormPhoneBook/OvFormPbPhotoOption.h"
#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "OvGlobalEnv.h"
#include "ContactEditorFixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

// The contact editor and the phonebook module come from the base fixture; this class adds the
// three portrait forms and helpers for pictures and frames.
class PortraitPagesTest : public ovtest::ContactEditorFormTest {
protected:
    void SetUp() override
    {
        ContactEditorFormTest::SetUp();
        chooser = built<OvFormPbPhoto>(OvForms::PbPhoto);
        portraits = built<OvFormPbPhotoDefault>(OvForms::PbPhotoDefault);
        crop = built<OvFormPbPhotoOption>(OvForms::PbPhotoOption);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the three pointers without checking them.
        ASSERT_TRUE(chooser && portraits && crop);
        openNewPcContact();
    }
    void openChooser() { editor->findChild<QPushButton *>("pushButtonPhoto")->click(); }
    QLabel *canvas() const { return crop->findChild<QLabel *>("labelPhoto"); }
    QString picture(const char *name, QSize size, QColor colour = Qt::darkCyan) const
    {
        // One flat colour over the whole picture, so a crop taken anywhere in it has a known pixel
        // colour. A second call with the same name overwrites the file.
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = path(name);
        image.save(file);
        return file;
    }
    static int redFramed(const QVector<QPushButton *> &buttons)
    {
        // The chosen portrait is marked only through its button's style sheet, so the frames are
        // counted by looking for that text.
        return int(std::count_if(buttons.cbegin(), buttons.cend(),
                                 [](QPushButton *b) { return b->styleSheet().contains("solid red"); }));
    }

    OvFormPbPhoto *chooser = nullptr;
    OvFormPbPhotoDefault *portraits = nullptr;
    OvFormPbPhotoOption *crop = nullptr;
};

TEST_F(PortraitPagesTest, DefaultPortraitsHandTheChosenOneToTheEditor)
{
    EXPECT_TRUE(editor->recordPhotoPath().endsWith("photo_0.png")) << "a new PC contact's default portrait";
    openChooser();
    EXPECT_EQ(module->currentFormId(), OvForms::PbPhoto);
    EXPECT_EQ(chooser->currentSubForm(), OvForms::PbPhotoDefault);

    // Save before any click: nothing was ever chosen, the editor gets an empty path.
    portraits->findChild<QPushButton *>("pushButtonSave")->click();
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);
    EXPECT_TRUE(editor->recordPhotoPath().isEmpty());

    openChooser();
    ASSERT_EQ(portraits->manButtons().size(), 10);
    portraits->manButtons()[3]->click();
    EXPECT_EQ(redFramed(portraits->manButtons()), 1);
    EXPECT_TRUE(portraits->manButtons()[3]->styleSheet().contains("solid red"));
    portraits->findChild<QPushButton *>("pushButtonSave")->click();
    const QString chosen = editor->recordPhotoPath();
    // Button 3 stands for entry 3 of the bean's list. Only the file names are compared, because
    // the editor's path is absolute and the list's entry may be written differently.
    EXPECT_EQ(QFileInfo(chosen).fileName(), pbBean()->m_PortraitImageList.value(3).section('/', -1));
    EXPECT_TRUE(QFileInfo(chosen).isAbsolute());
    EXPECT_EQ(editor->findChild<QPushButton *>("pushButtonPhoto")->iconSize(), QSize(70, 70));
    EXPECT_EQ(redFramed(portraits->manButtons()), 0) << "every frame goes after a save";

    // A double click on a woman's portrait selects and saves at once.
    openChooser();
    // The women's buttons are their own set, so the radio button is switched first and the bean's
    // list is read only after that.
    portraits->findChild<QRadioButton *>("radioButtonWoman")->click();
    QPushButton *woman = portraits->womanButtons()[5];
    QTest::mouseClick(woman, Qt::LeftButton); // the first click of a double click
    QTest::mouseDClick(woman, Qt::LeftButton);
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);
    EXPECT_EQ(QFileInfo(editor->recordPhotoPath()).fileName(), QFileInfo(pbBean()->m_PortraitImageList.value(5)).fileName());
    EXPECT_TRUE(portraits->GetDefaultRecordPhotoPath().endsWith("photo_0.png")) << "the girl list starts with it too";
}

TEST_F(PortraitPagesTest, CropPlacesThePictureAndItsFirstSquare)
{
    // The numbers fit a 288 by 150 canvas. 1000x500 shrinks to 288x144, leaving (150 - 144) / 2 =
    // 3 above it; 100x100 is not enlarged and sits at (94, 25). The square takes three fifths of
    // the shorter side: 86 of 144, starting at x (288 - 86) / 2 = 101 and y 3 + 29 = 32. Its lower
    // corner is inclusive, hence 101 + 85 = 186.
    const struct {
        QSize picture;
        QSize shown;
        QPoint offset;
        QPoint leftUp, rightDown;
    } cases[] = {
        {{1000, 500}, {288, 144}, {0, 3}, {101, 32}, {186, 117}},
        {{100, 100}, {100, 100}, {94, 25}, {114, 45}, {173, 104}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture.width());
        crop->showChoseFileImage(picture("p.png", c.picture));
        EXPECT_EQ(crop->displaySize(), c.shown);
        EXPECT_EQ(crop->displayOffset(), c.offset);
        ASSERT_TRUE(crop->selection());
        EXPECT_EQ(crop->selection()->GetLeftUp(), c.leftUp);
        EXPECT_EQ(crop->selection()->GetRightDown(), c.rightDown);
        // The cut picture has the portrait's fixed size whatever the square measures on screen,
        // here 86 pixels in one case and 60 in the other.
        EXPECT_EQ(crop->cutImage().size(), QSize(70, 70));
    }
}

TEST_F(PortraitPagesTest, DraggingKeepsTheSquareInsideThePicture)
{
    openChooser();
    chooser->findChild<QRadioButton *>("radioButtonOption")->click();
    crop->showChoseFileImage(picture("wide.png", {1000, 500}));
    QLabel *label = canvas();
    // The bottom-right handle dragged far past the picture's corner: stopped at the edge, square.
    const QPoint handle = crop->handles()[1].center();
    QTest::mousePress(label, Qt::LeftButton, {}, handle);
    // The move event is built by hand so that it carries the left button as held, which is what
    // makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 400), label->mapToGlobal(QPointF(400, 400)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(400, 400));
    const QPoint lu = crop->selection()->GetLeftUp(), rd = crop->selection()->GetRightDown();
    EXPECT_EQ(rd.x() - lu.x(), rd.y() - lu.y()) << "still square";
    // The shown picture begins 3 pixels down and is 144 high, so its height is what limits the
    // square here, not its width.
    EXPECT_LE(rd.y(), 3 + 144);
    EXPECT_EQ(lu, QPoint(101, 32)) << "the opposite corner stays";
    EXPECT_FALSE(crop->mouseIsPressed());

    // Moved past the left edge: inside, side unchanged.
    const int side = rd.x() - lu.x();
    // The drag starts in the middle of the square, away from the corner handles, so it moves the
    // square instead of resizing it.
    const QPoint inside = lu + QPoint(side / 2, side / 2);
    QTest::mousePress(label, Qt::LeftButton, {}, inside);
    // Thirty steps of 10 pixels go 300 to the left, more than the starting x, so the pointer ends
    // well past the edge.
    for (int step = 1; step <= 30; ++step) { // the square follows while the mouse stays on it
        const QPointF at(inside.x() - 10 * step, inside.y());
        QMouseEvent drag(QEvent::MouseMove, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(label, &drag);
    }
    QTest::mouseRelease(label, Qt::LeftButton, {}, inside);
    // This picture fills the canvas width, so its left edge is at x 0. The release was sent at the
    // starting point, and the square must not jump back there.
    EXPECT_EQ(crop->selection()->GetLeftUp().x(), 0);
    EXPECT_EQ(crop->selection()->GetRightDown().x() - crop->selection()->GetLeftUp().x(), side);
}

TEST_F(PortraitPagesTest, SaveHandsOverOnlyAFileJustWritten)
{
    openChooser();
    chooser->findChild<QRadioButton *>("radioButtonOption")->click();
    crop->showChoseFileImage(picture("face.png", {400, 300}, Qt::red));
    // Ten pixels in from the upper left corner, which is inside the square; a double click there
    // saves without the Save button.
    const QPoint centre = crop->selection()->GetLeftUp() + QPoint(10, 10);
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, centre);
    const QString cut = editor->recordPhotoPath();
    EXPECT_EQ(QFileInfo(cut).absolutePath(), QDir(OvGlobalEnv::GetUserDataAbsolutePath()).absolutePath());
    EXPECT_EQ(QImage(cut).size(), QSize(70, 70));
    // The middle pixel of the 70x70 result is far from the borders, so a blended edge could not
    // change its colour.
    EXPECT_EQ(QImage(cut).pixelColor(35, 35), QColor(Qt::red));
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);

    // Another contact's editor, and a file that is no picture: the old crop is not handed over.
    editor->initFormForCreatPcContact(-1, QString());
    // Read after the editor was set up for the new contact, so it holds that contact's own
    // portrait and not the red crop.
    const QString before = editor->recordPhotoPath();
    openChooser();
    // The name ends in .png but the content is plain text, so opening the file works and decoding
    // it as a picture fails.
    QFile broken(path("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    crop->showChoseFileImage(broken.fileName());
    // Armed before the click: should the box hold click() in an event loop of its own, only the
    // timer started here can still answer it.
    answerNextBox(1);
    crop->findChild<QPushButton *>("pushButtonSave")->click();
    EXPECT_EQ(m_BoxTexts, QStringList{word("Warning_PhonebookFailed_str")});
    EXPECT_EQ(editor->recordPhotoPath(), before) << "the portrait stays as it was";
    // The failed save still leads back to the editor, just without a new portrait.
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);
}

// Regression: every crop was written to the same file, which a contact's save copies
// later on the store thread: a second crop while the first save was still queued gave
// the first contact the second picture. Each crop now has a file of its own.
TEST_F(PortraitPagesTest, ASecondCropLeavesTheFirstCropsFileAlone)
{
    QStringList handed;
    // Both rounds use the same source name, so a difference between the two handed paths can only
    // come from the crop's own output file.
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        openChooser();
        chooser->findChild<QRadioButton *>("radioButtonOption")->click();
        crop->showChoseFileImage(picture("face.png", {400, 300}, colour));
        crop->findChild<QPushButton *>("pushButtonSave")->click();
        handed << editor->recordPhotoPath();
    }
    ASSERT_EQ(handed.size(), 2);
    EXPECT_NE(handed[0], handed[1]);
    // The first file is read only after the second crop was saved, the moment at which a shared
    // file would already be blue.
    EXPECT_EQ(QImage(handed[0]).pixelColor(35, 35), QColor(Qt::red)) << "the first save still finds its picture";
    EXPECT_EQ(QImage(handed[1]).pixelColor(35, 35), QColor(Qt::blue));
}

TEST_F(PortraitPagesTest, ReopeningShowsTheDefaultsAndThePlaceholderAgain)
{
    openChooser();
    chooser->findChild<QRadioButton *>("radioButtonOption")->click();
    EXPECT_EQ(chooser->currentSubForm(), OvForms::PbPhotoOption);
    crop->showChoseFileImage(picture("mine.png", {300, 300}));
    // Leaves with the picture loaded and the option page open, so both have to be reset by the
    // next opening.
    crop->findChild<QPushButton *>("pushButtonCancel")->click();
    openChooser();
    EXPECT_EQ(chooser->currentSubForm(), OvForms::PbPhotoDefault);
    EXPECT_TRUE(chooser->findChild<QRadioButton *>("radioButtonDefault")->isChecked());
    EXPECT_TRUE(crop->findChild<QLineEdit *>("lineEditDir")->text().endsWith("Contacts_portrait_loading.png"));
}

TEST_F(PortraitPagesTest, Screenshots)
{
    // Saving a picture does not create missing folders, so the folder is made first; mkpath also
    // succeeds when it already exists.
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    openChooser();
    portraits->manButtons()[2]->click();
    // Runs the event loop briefly so pending layout and repaint work is done before the grab. The
    // image is only stored, not compared with anything.
    QTest::qWait(50);
    ASSERT_TRUE(module->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/phonebook-portraits.png")));
    chooser->findChild<QRadioButton *>("radioButtonOption")->click();
    QImage photo(640, 400, QImage::Format_RGB32);
    photo.fill(QColor("#6a9fb5"));
    QPainter painter(&photo);
    painter.setBrush(QColor("#f4c27a"));
    painter.drawEllipse(QPoint(320, 180), 90, 110);
    // The painter must let go of the image before it is saved.
    painter.end();
    photo.save(path("photo.png"));
    crop->showChoseFileImage(path("photo.png"));
    QTest::qWait(50);
    ASSERT_TRUE(module->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/phonebook-crop.png")));
}

} // namespace
