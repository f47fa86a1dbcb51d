// A real drag on an X server of its own (Xvfb): two contacts selected in a tree view
// over the group list are dragged with the mouse (xdotool) onto another group; the
// model reports their IDs and that group. The screenshot is kept in PEM_ARTIFACT_DIR.
#include "OvContactGroupListModel.h"
#include "PhoneBookFixture.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTreeView>

using namespace ovtest;

namespace {

using GroupListDragTest = PhoneBookModelTest;

// Xdotool moves the real pointer, so the press, drag and drop pass through the view's own handling
// instead of a direct call to the model. The drop is then read from the model's signal.
TEST_F(GroupListDragTest, TwoContactsOntoAnotherGroup)
{
    OvContactGroupListModel model;
    watch(model);
    model.setupModelData(GroupMap(Groups({{5, "Climbing"}})),
                         Contacts({{12, "Ann", 1, 1, "111"}, {40, "Bob", 1, 1, "222"}, {41, "Cid", 5, 1, "333"}}));
    QTreeView view;
    view.setModel(&model);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setDragEnabled(true);
    view.setAcceptDrops(true);
    view.setDropIndicatorShown(true);
    view.setDragDropMode(QAbstractItemView::DragDrop);
    view.setHeaderHidden(true);
    // Rows under a collapsed group have an empty visualRect, so the contacts must be unfolded
    // before their positions are read below.
    view.expandAll();
    view.resize(360, 300);
    view.move(0, 0);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const QModelIndex family = model.index(0, 0);
    const QModelIndex ann = model.index(0, 0, family), bob = model.index(1, 0, family);
    ASSERT_EQ(ann.data(OvContactGroupListModel::IdRole), 12);
    // Both rows are selected before the press. In ExtendedSelection a press on a row already
    // selected keeps the selection, so dragging Bob takes Ann along.
    view.selectionModel()->select(ann, QItemSelectionModel::Select);
    view.selectionModel()->select(bob, QItemSelectionModel::Select);
    QModelIndex climbing;
    // Group 5 is looked up by ID because the row order does not follow the IDs.
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.index(r, 0).data(OvContactGroupListModel::IdRole).toInt() == 5)
            climbing = model.index(r, 0);
    }
    ASSERT_TRUE(climbing.isValid());

    // visualRect is relative to the viewport, while xdotool moves in screen coordinates.
    const QPoint from = view.viewport()->mapToGlobal(view.visualRect(bob).center());
    const QPoint to = view.viewport()->mapToGlobal(view.visualRect(climbing).center());
    const QPoint mid = (from + to) / 2;
    auto xy = [](const QPoint &p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    QStringList steps{"mousemove"};
    // The first 12 pixel move with the button down passes Qt's default start distance of 10, which
    // begins the drag. The pauses let the view handle each step, and the last 2 pixel move sends
    // one more move over the target before the release.
    steps << xy(from) << "sleep" << "0.3" << "mousedown" << "1" << "sleep" << "0.3" << "mousemove" << xy(from + QPoint(0, 12))
          << "sleep" << "0.3" << "mousemove" << xy(mid) << "sleep" << "0.3" << "mousemove" << xy(to) << "sleep" << "0.3"
          << "mousemove" << xy(to + QPoint(2, 0)) << "sleep" << "0.5" << "mouseup" << "1";

    // The spy has to exist before xdotool starts, or an early drop would go uncounted.
    QSignalSpy dropped(&model, &OvContactGroupListModel::dropItemFinished);
    QProcess xdotool;
    xdotool.start("xdotool", steps);
    ASSERT_TRUE(xdotool.waitForStarted(5000)) << "xdotool is needed for this test";
    ASSERT_TRUE(waitUntil([&] { return dropped.size() > 0; }, 15000));
    xdotool.waitForFinished(5000);

    QDir().mkpath(PEM_ARTIFACT_DIR);
    // Saved ahead of the checks on the drop, so the picture is there even when one of them fails.
    view.grab().save(QString(PEM_ARTIFACT_DIR) + "/phonebook-group-drag.png");
    ASSERT_EQ(dropped.size(), 1);
    IDVector ids = dropped.at(0).at(0).value<IDVector>();
    // The order of the dragged IDs is not part of this check.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, IDVector({12, 40}));
    EXPECT_EQ(dropped.at(0).at(1).value<QModelIndex>(), climbing);
    EXPECT_EQ(model.rowCount(family), 2) << "the model moves nothing itself";
}

} // namespace
