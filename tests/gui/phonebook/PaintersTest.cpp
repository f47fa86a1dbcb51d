// The painters of the contact table and the contact list, rendered offscreen: where
// the portrait lands and how large, where the list text starts and how wide it runs,
// the selection band, the size hints. Pictures of the views are kept in
// PEM_ARTIFACT_DIR for a look.
#include "OvContactRecordListModel.h"
#include "OvContactsModel.h"
#include "FormPhoneBook/OvPhoneBookDelegate.h"
#include "FormPhoneBook/OvPhoneBookListModeDelegate.h"
#include "PhoneBookFixture.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTableView>

using namespace ovtest;

namespace {

const QRgb kPaper = qRgb(255, 255, 255);

class PaintersTest : public PhoneBookModelTest {
protected:
    QString portrait() const { return OvGlobalEnv::GetImageAbsolutePath() + "/photo_0.png"; }

    static QImage paper(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(kPaper);
        return image;
    }
    // The painted columns of one row: first and last x that is not paper (-1 when none).
    static std::pair<int, int> inkSpan(const QImage &image, int y, int from = 0, int to = -1)
    {
        int first = -1, last = -1;
        for (int x = from; x < (to < 0 ? image.width() : to); ++x) {
            if (image.pixel(x, y) != kPaper) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        return {first, last};
    }
    // The painted rows of a column range.
    static std::pair<int, int> inkRows(const QImage &image, int fromX, int toX)
    {
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (inkSpan(image, y, fromX, toX).first >= 0) {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        return {first, last};
    }
    static void keep(const QImage &image, const QString &name)
    {
        QDir().mkpath(PEM_ARTIFACT_DIR);
        ASSERT_TRUE(image.save(QString(PEM_ARTIFACT_DIR) + "/" + name));
    }
};

TEST_F(PaintersTest, TablePortraitScaledInto29AndCentred)
{
    OvContactsModel model;
    model.SetContactRecordData(Contacts({{7, "Ann", -1, 1, "", "", "", "", portrait()}}));
    OvPhoneBookDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(10, 5, 60, 40);
    QImage image = paper(100, 60);
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 1));
    }
    // 29 x 29 at (10 + (60 - 29) / 2, 5 + (40 - 29) / 2) = (25, 10): the round picture
    // spans the square's middle row and column (a pixel of edge either way).
    const auto across = inkSpan(image, 10 + 14);
    EXPECT_NEAR(across.first, 25, 1);
    EXPECT_NEAR(across.second, 53, 1);
    const auto down = inkRows(image, 25 + 14, 25 + 15);
    EXPECT_NEAR(down.first, 10, 1);
    EXPECT_NEAR(down.second, 38, 1);
    EXPECT_EQ(inkRows(image, 0, 100), std::make_pair(down.first, down.second)) << "nothing else drawn";

    // A path that does not load paints nothing.
    model.SetContactRecordData(Contacts({{7, "Ann", -1, 1, "", "", "", "", path("missing.png")}}));
    QImage empty = paper(100, 60);
    {
        QPainter painter(&empty);
        delegate.paint(&painter, option, model.index(0, 1));
    }
    EXPECT_EQ(inkRows(empty, 0, 100), std::make_pair(-1, -1));

    // The check box and the ID draw something; the size follows the row height.
    QImage unchecked = paper(100, 60), checked = paper(100, 60);
    {
        QPainter painter(&unchecked);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    model.setData(model.index(0, 0), true, Qt::CheckStateRole);
    {
        QPainter painter(&checked);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    EXPECT_NE(checked, unchecked);
    QImage id = paper(100, 60);
    {
        QPainter painter(&id);
        delegate.paint(&painter, option, model.index(0, 10));
    }
    EXPECT_GE(inkRows(id, 0, 100).first, 5);
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 2)), QItemDelegate().sizeHint(option, model.index(0, 2)));
    delegate.setRowHeight(33);
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 2)), QSize(60, 33));
}

TEST_F(PaintersTest, HeaderTitlesFromWordings)
{
    OvContactsModel model;
    OvPhoneBookHeaderDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 24);
    option.font = QFont("DejaVu Sans", 10);
    auto render = [&](int column) {
        QImage image = paper(120, 24);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, column));
        return image;
    };
    model.insertRows(0, 1);
    ASSERT_FALSE(word("PhoneBookHeader_Email").isEmpty());
    keep(render(6), "phonebook-header-title.png");
    EXPECT_GE(inkRows(render(6), 0, 120).first, 0);
    EXPECT_NE(render(6), render(2)) << "different titles";
}

TEST_F(PaintersTest, ListRowPortraitTextAndSelection)
{
    OvPhoneBookListModeDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 700, 80);
    option.font = QFont("DejaVu Sans", 10);
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    OvContactRecordListModel model(nullptr, path("OvDb"));
    const QString longName = QString("Bartholomew ").repeated(12);
    model.SetRecordListData(Contacts({{1, "Ann", -1, 1, "111", "", "", "", portrait()},
                                      {2, longName, -1, 1, "222", "", "", "", portrait()}}));
    QImage image = paper(720, 80);
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    keep(image, "phonebook-list-row.png");
    // The 48 x 48 portrait at (0, (80 - 48) / 2).
    EXPECT_EQ(inkSpan(image, 16 + 24, 0, 56), std::make_pair(0, 47));
    EXPECT_EQ(inkRows(image, 23, 25), std::make_pair(16, 63));
    // The text starts at 60.
    const auto text = inkRows(image, 49, 720);
    ASSERT_GE(text.first, 0);
    int left = 720;
    for (int y = text.first; y <= text.second; ++y) {
        const int x = inkSpan(image, y, 49).first;
        if (x >= 0)
            left = std::min(left, x);
    }
    EXPECT_GE(left, 60);
    EXPECT_LE(left, 63);

    // A long text wraps inside 590 pixels and makes the row taller; a short one is 650 x 48.
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)), QSize(650, 48));
    const QSize tall = delegate.sizeHint(option, model.index(1, 0));
    EXPECT_EQ(tall.width(), 650);
    EXPECT_GT(tall.height(), 48);
    option.rect = QRect(0, 0, 720, tall.height());
    QImage wrapped = paper(720, tall.height());
    {
        QPainter painter(&wrapped);
        delegate.paint(&painter, option, model.index(1, 0));
    }
    keep(wrapped, "phonebook-list-row-wrapped.png");
    for (int y = 0; y < wrapped.height(); ++y)
        EXPECT_LE(inkSpan(wrapped, y, 49).second, 60 + 590) << y;

    // Selected: the band starts 48 pixels right, behind the text, in the highlight colour.
    option.rect = QRect(0, 0, 700, 80);
    option.state |= QStyle::State_Selected;
    QImage selected = paper(720, 80);
    {
        QPainter painter(&selected);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    const QRgb highlight = option.palette.brush(QPalette::Normal, QPalette::Highlight).color().rgb();
    EXPECT_EQ(selected.pixel(50, 2), highlight);
    EXPECT_EQ(selected.pixel(47, 2), kPaper);

    // A header row of the first-letter list: its letter where the text starts, no portrait.
    model.SetRecordListDataWithFirstLetter(Contacts({{1, "Ann", -1, 1}}));
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    QImage header = paper(720, 80);
    {
        QPainter painter(&header);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    EXPECT_EQ(inkRows(header, 0, 59), std::make_pair(-1, -1));
    EXPECT_GE(inkRows(header, 60, 80).first, 0);
}

// A tool, not a test: renders both views into PEM_ARTIFACT_DIR for a person to look at,
// and checks nothing.
using PaintersTool = PaintersTest;

TEST_F(PaintersTool, RendersBothViewsAsPictures)
{
    OvContactsModel table;
    table.SetGroupItem(Groups({{5, "Climbing"}}));
    table.SetContactRecordData(Contacts({{1, "Ann Lee", 1, 1, "+44 7700 900123", "020 7946 0000", "", "ann@example.org",
                                          portrait()},
                                         {2, "Bob Ray", 5, 1, "+44 7700 900456"},
                                         {3, "Cid", -1, 0, "0171 555 0199", "", "", "",
                                          OvGlobalEnv::GetSkinAbsolutePath() + "/photo_0_SIM.png"}}));
    table.setData(table.index(1, 0), true, Qt::CheckStateRole);
    QTableView tableView;
    OvPhoneBookDelegate rowPainter;
    tableView.setItemDelegate(&rowPainter);
    tableView.setModel(&table);
    tableView.setColumnWidth(1, 29);
    tableView.resize(900, 160);
    tableView.show();
    keep(tableView.grab().toImage(), "phonebook-table.png");

    OvContactRecordListModel list(nullptr, path("OvDb"));
    list.SetRecordListDataWithFirstLetter(
        Contacts({{1, "张三", -1, 1, "111", "", "", "", portrait()}, {2, "Zoe", -1, 0, "222"}, {3, "1abc", -1, 1}}));
    QListView listView;
    OvPhoneBookListModeDelegate listPainter;
    listView.setItemDelegate(&listPainter);
    listView.setModel(&list);
    listView.resize(700, 420);
    listView.show();
    keep(listView.grab().toImage(), "phonebook-list.png");
}

} // namespace
