// The R19K contact pickers offscreen against a phonebook service of their own: one line
// per number with its own mark, the mark rectangles hit by real clicks, the select-all
// box, the single pick of the call picker, what OK hands over and where Cancel goes.
#include "PhonebookFormsFixture.h"

#include "FormSms/OvFormSms.h"
#include "OvContactRecordListModel.h"
#include "OvFormSelectContactCall_R19K.h"
#include "OvFormSelectContact_R19K.h"
#include "OvFormSms_R19K.h"
#include "OvSelectContactListDelegate_R19K.h"

#include <QCheckBox>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

namespace {

using namespace ovtest;

class EditionPickersTest : public PhonebookFormTest {
protected:
    void SetUp() override
    {
        PhonebookFormTest::SetUp();
        setConfig(QStringLiteral("UiFileConfig"), QStringLiteral("SelectContactForm"), QStringLiteral("SelectContactForm_R19K.ui"));
        setConfig(QStringLiteral("UiFileConfig"), QStringLiteral("SmsForm"), QStringLiteral("SmsForm_R19K.ui"));
        // Ann: mobile only; Bob: all three numbers; Cid: office and home, no mobile.
        addContact(QStringLiteral("Ann"), QStringLiteral("111"), QString(), QString());
        addContact(QStringLiteral("Bob"), QStringLiteral("222"), QStringLiteral("223"), QStringLiteral("224"));
        addContact(QStringLiteral("Cid"), QString(), QStringLiteral("332"), QStringLiteral("333"));
    }
    static void addContact(const QString &name, const QString &mobile, const QString &office, const QString &home)
    {
        OvContactRecord c;
        c.setContactName(name);
        c.setPhoneNumber(mobile);
        c.setOfficeNumber(office);
        c.setHomeNumber(home);
        c.setLocation(1);
        c.setGroupId(1);
        ASSERT_TRUE(addedContact(c));
    }

    // The SMS picker as the compose form opens it: in front of the SMS page's stack.
    OvFormSelectContact_R19K *openSmsPicker()
    {
        auto *sms = qobject_cast<OvFormSms_R19K *>(page());
        EXPECT_NE(sms, nullptr);
        if (!sms)
            return nullptr;
        sms->resize(700, 520);
        sms->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sms));
        sms->toSelectContactForm();
        QCoreApplication::processEvents();
        auto *picker = qobject_cast<OvFormSelectContact_R19K *>(registry().GetCachedForm(OvForms::SelectContact));
        EXPECT_EQ(sms->getFrontFormId(), OvForms::SelectContact);
        return picker;
    }
    // The call picker in a window of its own, filled as the call form fills it.
    OvFormSelectContactCall_R19K *openCallPicker()
    {
        auto *picker = built<OvFormSelectContactCall_R19K>(OvForms::SelectContactForCall);
        EXPECT_NE(picker, nullptr);
        picker->resize(640, 480);
        picker->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(picker));
        book()->loadSelectContactsListModel();
        QCoreApplication::processEvents();
        return picker;
    }
    static OvFormSms *page() { return built<OvFormSms>(OvForms::Sms); }
    static int rowOf(QTableView *table, const QString &name)
    {
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, 0).data().toMap().value(QStringLiteral("1")).toString() == name)
                return r;
        return -1;
    }
    // A real click at this point of the row (cursor moved there first, as a mouse does).
    static void clickAt(QTableView *table, const QString &name, QPoint inRow)
    {
        const int row = rowOf(table, name);
        ASSERT_GE(row, 0) << name.toStdString();
        const QPoint at = table->visualRect(table->model()->index(row, 0)).topLeft() + inRow;
        QCursor::setPos(table->viewport()->mapToGlobal(at));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    }
    // A click on the mark of the line that starts lineTop below the row's top.
    static void clickMark(QTableView *table, const QString &name, int lineTop)
    {
        clickAt(table, name, QPoint(table->columnWidth(0) - 14, lineTop + 10));
    }
    static QStringList numbersOf(const QList<QVariant> &items)
    {
        QStringList out;
        for (const QVariant &item : items)
            out << item.toMap().value(QStringLiteral("0")).toString() + "=" + item.toMap().value(QStringLiteral("1")).toString();
        return out;
    }
    static QTextEdit *pickedBox(QWidget *picker) { return picker->findChild<QTextEdit *>(QStringLiteral("textEditSelectContact")); }
    static QCheckBox *allBox(QWidget *picker) { return picker->findChild<QCheckBox *>(QStringLiteral("checkBoxSelectAll")); }
};

TEST_F(EditionPickersTest, RowsShowOneLinePerNumber)
{
    auto *picker = openSmsPicker();
    QTableView *table = picker->contactTable();
    ASSERT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(table->model(), &pbBean()->m_SelectListModelA);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::NoSelection);
    const struct {
        const char *name;
        int height;
    } rows[] = {{"Ann", 48}, {"Bob", 96}, {"Cid", 72}};
    for (const auto &r : rows)
        EXPECT_EQ(table->rowHeight(rowOf(table, QLatin1String(r.name))), r.height) << r.name;
    EXPECT_EQ(picker->getTotalNumberCount(), 6);
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    clickMark(table, QStringLiteral("Bob"), 48);
    page()->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/r19k-sms-picker.png"));
}

TEST_F(EditionPickersTest, MarksAreHitOnlyOnTheirCheckBoxesAndOkHandsThemOver)
{
    auto *picker = openSmsPicker();
    QTableView *table = picker->contactTable();
    QSignalSpy finished(picker, &OvFormSelectContact_R19K::signalSelectCotactFinished);

    clickAt(table, QStringLiteral("Bob"), QPoint(100, 30)); // on the text of a line
    clickAt(table, QStringLiteral("Bob"), QPoint(table->columnWidth(0) - 2, 30)); // right of the mark
    EXPECT_TRUE(picker->pickedList().isEmpty());
    EXPECT_EQ(pickedBox(picker)->toPlainText(), QString());

    clickMark(table, QStringLiteral("Bob"), 72); // home
    clickMark(table, QStringLiteral("Bob"), 24); // mobile
    clickMark(table, QStringLiteral("Cid"), 48); // home of a row without mobile: second line
    EXPECT_EQ(pickedBox(picker)->toPlainText(), QStringLiteral("Bob(222);Bob(224);Cid(333);"));
    clickMark(table, QStringLiteral("Cid"), 48); // unmarked again
    EXPECT_EQ(numbersOf(picker->pickedList()), (QStringList{"Bob=222", "Bob=224"}));

    picker->findChild<QPushButton *>(QStringLiteral("pushButtonOK"))->click();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(numbersOf(finished.at(0).at(0).toList()), (QStringList{"Bob=222", "Bob=224"}));
    EXPECT_EQ(page()->getFrontFormId(), OvForms::NewSmsBox);
    EXPECT_EQ(pickedBox(picker)->toPlainText(), QString());
}

TEST_F(EditionPickersTest, SelectAllFollowsTheMarksAndAReloadDropsThem)
{
    auto *picker = openSmsPicker();
    QTableView *table = picker->contactTable();
    for (auto [name, top] : {std::pair{"Ann", 24}, {"Bob", 24}, {"Bob", 48}, {"Bob", 72}, {"Cid", 24}})
        clickMark(table, QLatin1String(name), top);
    EXPECT_FALSE(allBox(picker)->isChecked());
    clickMark(table, QStringLiteral("Cid"), 48);
    EXPECT_TRUE(allBox(picker)->isChecked()) << "every number marked by hand";
    clickMark(table, QStringLiteral("Bob"), 48);
    EXPECT_FALSE(allBox(picker)->isChecked());
    EXPECT_EQ(picker->getSelectNumberCount(), 5) << "unchecking the box by a mark keeps the other marks";

    allBox(picker)->setChecked(true);
    EXPECT_EQ(picker->getSelectNumberCount(), 6);
    EXPECT_EQ(picker->pickedList().size(), 6);
    allBox(picker)->setChecked(false);
    EXPECT_EQ(picker->getSelectNumberCount(), 0);
    EXPECT_TRUE(picker->pickedList().isEmpty());

    // Picks of an earlier opening never come back with OK.
    clickMark(table, QStringLiteral("Ann"), 24);
    allBox(picker)->setChecked(true);
    book()->loadSelectContactsListModel();
    EXPECT_FALSE(allBox(picker)->isChecked());
    EXPECT_EQ(picker->getSelectNumberCount(), 0);
    QSignalSpy finished(picker, &OvFormSelectContact_R19K::signalSelectCotactFinished);
    picker->findChild<QPushButton *>(QStringLiteral("pushButtonOK"))->click();
    EXPECT_EQ(finished.size(), 0) << "nothing picked: nothing handed over";
    EXPECT_EQ(page()->getFrontFormId(), OvForms::NewSmsBox);
}

TEST_F(EditionPickersTest, CallPickerKeepsOneNumberAndItsLinesSpanTheRow)
{
    auto *picker = openCallPicker();
    EXPECT_EQ(picker->objectName(), QStringLiteral("SelectContactForm"));
    QTableView *table = picker->contactTable();
    EXPECT_EQ(table->model(), &pbBean()->m_SelectListModelB);
    EXPECT_TRUE(allBox(picker)->isHidden());
    const struct {
        const char *name;
        QPoint at;
        QStringList picked;
    } clicks[] = {
        {"Bob", {60, 5}, {"Bob=222"}},   // the name line picks the mobile number
        {"Bob", {60, 60}, {"Bob=223"}},  // the second line: office, the mobile goes
        {"Ann", {5, 30}, {"Ann=111"}},   // another row: Bob's mark goes
        {"Ann", {200, 30}, {}},          // the marked number again: nothing marked
        {"Cid", {60, 60}, {"Cid=333"}},  // no mobile: the second line is home
    };
    for (const auto &c : clicks) {
        clickAt(table, QLatin1String(c.name), c.at);
        EXPECT_EQ(numbersOf(picker->pickedList()), c.picked) << c.name << " " << c.at.y();
        EXPECT_LE(picker->getSelectNumberCount(), 1);
    }
    QSignalSpy finished(picker, &OvFormSelectContactCall_R19K::signalSelectCotactFinished);
    picker->findChild<QPushButton *>(QStringLiteral("pushButtonOK"))->click();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(numbersOf(finished.at(0).at(0).toList()), (QStringList{"Cid=333"}));
}

// The call picker shows a mark only as the line's band; the message picker draws boxes.
TEST_F(EditionPickersTest, OnlyTheMessagePickerDrawsCheckBoxPictures)
{
    OvContactRecordListModel &model = pbBean()->m_SelectListModelA;
    book()->loadSelectContactsListModel();
    const QModelIndex ann = model.index(0, 0);
    ASSERT_EQ(ann.data().toMap().value(QStringLiteral("1")).toString(), QStringLiteral("Ann"));
    auto render = [&](int forWhat, bool marked) {
        model.setData(ann, marked, OvContactRecordListModel::MobileSelectedRole);
        OvSelectContactListDelegate_R19K painter(nullptr, forWhat);
        QImage image(300, 48, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 48);
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        option.palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 255));
        painter.paint(&p, option, ann);
        return image;
    };
    // Mark area: x 276..299 of the mobile line (y 24..47); band: x 48.. of the same line.
    auto markPixels = [](const QImage &image, QRgb background) {
        int differing = 0;
        for (int x = 277; x < 299; ++x)
            for (int y = 25; y < 47; ++y)
                differing += image.pixel(x, y) != background;
        return differing;
    };
    EXPECT_GT(markPixels(render(OvSelectContactListDelegate_R19K::ForSms, false), qRgb(255, 255, 255)), 0);
    EXPECT_EQ(markPixels(render(OvSelectContactListDelegate_R19K::ForCall, false), qRgb(255, 255, 255)), 0);
    const QImage band = render(OvSelectContactListDelegate_R19K::ForCall, true);
    EXPECT_EQ(markPixels(band, qRgb(0, 0, 255)), 0) << "a plain band, no picture";
    EXPECT_EQ(band.pixel(50, 46), qRgb(0, 0, 255));
    EXPECT_EQ(band.pixel(47, 46), qRgb(255, 255, 255)) << "the band starts right of the portrait";
}

} // namespace
