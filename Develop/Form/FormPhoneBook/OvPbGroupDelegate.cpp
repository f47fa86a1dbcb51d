/*
 * Paints the group tree, with contact counts on its store nodes, and turns an in-place edit into a
 * rename. Painting asks storeNodeText first and falls back to the base painter when that gives
 * nothing. An edit starts from the item's edit text and ends in setModelData, which puts the name
 * through length, duplicate and emptiness tests before it reaches the phonebook service; the model
 * passed in is not written to.
 */
#include "OvPbGroupDelegate.h"

#include "OvConfigValue.h"
#include "OvFormPhoneBook.h"
#include "OvFormPhonebookModule.h"
#include "OvGroupRecord.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvTopFormManager.h"

#include <QLineEdit>

namespace {

const OvConfigEntry kMaxGroupLength{QStringLiteral("PhoneBookConfig"), QStringLiteral("MaxLengthOfTheGroup")};
constexpr int kPbGroupDelegateAccepted = 1;
// The ids of the store nodes in the group tree.
constexpr int kPbGroupDelegateSimNode = 0;
constexpr int kPbGroupDelegatePcNode = 1;

} // namespace

OvPbGroupDelegate::~OvPbGroupDelegate() = default;

QString OvPbGroupDelegate::storeNodeText(const QModelIndex &index)
{
    const int node = OvFormPhoneBook::nodeId(index);
    // Only a top-level node counts as a store: a nested node whose id happens to be 0 or 1 is
    // still painted the usual way.
    if (!index.isValid() || index.parent().isValid() || (node != kPbGroupDelegatePcNode && node != kPbGroupDelegateSimNode))
        return {};
    if (OvFormPhonebookModule::classicModeConfigured())
        return index.data(Qt::DisplayRole).toString();
    const auto *bean = static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook));
    if (!bean)
        return index.data(Qt::DisplayRole).toString();
    // With 12 contacts and room for 500 the PC node reads PC(12/500). The counts are read at each
    // paint, so a new count shows only once the tree repaints.
    return node == kPbGroupDelegatePcNode ? QStringLiteral("PC(%1/%2)").arg(bean->m_PcContactsCount).arg(bean->m_PcCapacity)
                           : QStringLiteral("SIM(%1/%2)").arg(bean->m_SimContactsCount).arg(bean->m_SimCapacity);
}

void OvPbGroupDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = storeNodeText(index);
    if (text.isEmpty()) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    drawDisplay(painter, option, option.rect, text);
}

QWidget *OvPbGroupDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFixedHeight(16);
    return editor;
}

void OvPbGroupDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void OvPbGroupDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const
{
    // The fixed height of 16 set in createEditor still holds, so only the position and the width
    // follow the row.
    editor->setGeometry(option.rect);
}

void OvPbGroupDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    auto *page = qobject_cast<OvFormPhoneBook *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::PhoneBook));
    auto *service = qobject_cast<OvServicePhonebookInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!page || !service || !edit)
        return;
    // These are group names by id. The clash test compares them exactly, so names that differ only
    // in case can stand side by side.
    QMap<int, QString> others = page->getExitGroupRecords();
    QString text = edit->text();
    const int id = OvFormPhoneBook::nodeId(index);
    // Keeping a group's own name is no clash.
    others.remove(id);
    const int limit = int(OvConfig::number(kMaxGroupLength, 32));
    // The cut comes before the duplicate test because shortening a long name can make it equal to
    // another group's.
    if (service->checkPhoneNameLengthIsExceedCertainLength(text, limit) &&
        page->warningExceedMaxLengthGroup() == kPbGroupDelegateAccepted)
        text = service->leftPhoneNameString(text, limit);
    // A taken or empty name is never stored, however the warning was closed.
    if (others.values().contains(text)) {
        page->WarningSameGroup();
        return;
    }
    // The second test refuses any name with a leading space, which covers names made of spaces
    // alone.
    if (text.isEmpty() || text.startsWith(QLatin1Char(' '))) {
        page->WarningEmptyGroup();
        return;
    }
    // A name editor closed as it opened (a new group's, left as offered) changes nothing.
    if (text == index.data().toString())
        return;
    OvGroupRecord group;
    group.setID(id);
    group.setGroupName(text);
    service->updateGroup(id, group);
}
