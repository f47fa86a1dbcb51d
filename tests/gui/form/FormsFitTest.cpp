// Every form of an edition, shown where a user sees it: a page in the main window's page
// area at the window's own size, any other form as its own window. In it no scroll bar
// shows in the page area, every button and input lies whole inside the window, and no
// label or button text is cut. The same source is built once per edition (its registry
// is fixed when the program is linked); the table names every form of the three.
// No text field is squeezed to a sliver either.
#include "FormTestFixture.h"

#include "OvConfigFile.h"
#include "OvFormBase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextEdit>

#include <optional>

using namespace ovtest;

namespace {

enum class Edition { Base, R19K, Quenta };

#if defined(PEM_FIT_EDITION_QUENTA)
constexpr Edition kLinked = Edition::Quenta;
#elif defined(PEM_FIT_EDITION_R19K)
constexpr Edition kLinked = Edition::R19K;
#else
constexpr Edition kLinked = Edition::Base;
#endif

// Where a form shows in an edition: a page of the main window, a window of its own, not
// shown by that edition's windows (made, not checked), or not made at all.
enum class Place { Page, Window, Unseen, None };

struct FormRow {
    FormId id;
    Place base, r19k, quenta;
    Place in(Edition edition) const
    {
        return edition == Edition::Base ? base : edition == Edition::R19K ? r19k : quenta;
    }
};

constexpr Place P = Place::Page, W = Place::Window, U = Place::Unseen, N = Place::None;

// Every form id that the registry answers, in id order, and where each edition shows it.
// Unseen forms are those of another edition's windows; built, some would take pages
// of this edition's window into their own stacks.
const FormRow kForms[] = {
    {OvForms::Main, W, W, W},
    {OvForms::Home, P, P, P},
    // The Quenta window does not stack the connect page yet.
    {OvForms::Connect, P, P, P},
    {OvForms::DeviceStatus, P, U, U},
    {OvForms::ConnectStatus, P, U, U},
    {OvForms::ConnectLog, P, P, P},
    {OvForms::ConnectModule, P, U, U},
    {OvForms::PhoneBook, P, P, P},
    {OvForms::PhoneBookListMode, P, P, P},
    {OvForms::CreateContact, P, P, P},
    {OvForms::PbPhoto, P, P, P},
    {OvForms::PbPhotoDefault, P, P, P},
    {OvForms::PbPhotoOption, P, P, P},
    {OvForms::PhonebookModule, P, P, P},
    {OvForms::PhonebookGroup, U, P, P},
    {OvForms::ContactCapacity, P, P, P},
    {OvForms::Sms, P, P, P},
    {OvForms::SmsMasterplate, W, W, W},
    {OvForms::SmsBox, P, U, U},
    {OvForms::SmsCount, P, U, U},
    {OvForms::SmsChat, P, P, P},
    {OvForms::SmsSimList, P, P, P},
    {OvForms::SmsChatSession, P, P, P},
    {OvForms::NewSmsBox, P, P, P},
    {OvForms::SmsRead, P, P, P},
    {OvForms::SmsCapacity, P, P, P},
    {OvForms::SelectContact, W, P, P},
    {OvForms::SelectContactForCall, N, P, P},
    {OvForms::Setting, P, P, P},
    {OvForms::CallModule, P, P, P},
    {OvForms::Call, P, P, P},
    {OvForms::CallLog, P, U, U},
    {OvForms::Stk, P, P, P},
    {OvForms::UssdModule, P, P, P},
    {OvForms::UssdSend, P, P, P},
    {OvForms::UssdEdit, P, P, P},
    {OvForms::InputPin, W, W, W},
    {OvForms::InputPuk, W, W, W},
    {OvForms::InputLockNetCode, W, W, W},
    {OvForms::ChangePin, W, W, W},
    {OvForms::ConnectSetting, P, P, P},
    {OvForms::ApnSetting, W, P, P},
    {OvForms::SecuritySetting, P, P, P},
    {OvForms::SmsSetting, P, P, P},
    {OvForms::AlertSetting, P, P, P},
    {OvForms::NetworkSetting, P, P, P},
    {OvForms::CallSetting, P, U, U},
    {OvForms::DataLimitSetting, P, P, P},
    {OvForms::SearchNetwork, W, P, P},
    {OvForms::SearchResult, W, P, P},
    {OvForms::ConnectDataGraph, P, P, P},
    {OvForms::MessageBox, W, W, W},
    {OvForms::MessageBoxNewSms, W, W, W},
    {OvForms::MessageBoxSentReport, W, W, W},
    {OvForms::InputMsgBox, W, W, W},
    {OvForms::Diagnose, P, P, P},
    {OvForms::Toolbar, W, W, W},
    {OvForms::LanguageChange, P, U, U},
    {OvForms::Progress, W, W, W},
    {OvForms::DataModule, U, P, P},
    {OvForms::SystemSetting, U, P, P},
    {OvForms::SettingModule, U, P, P},
    {OvForms::EasterEgg, W, W, W},
    {OvForms::CallRecord, P, P, P},
    {OvForms::CallRecordView, P, P, P},
    {OvForms::MiniMain, W, W, W},
    {OvForms::SmsWeb, W, W, W},
    {OvForms::GuideBox, W, W, W},
    {OvForms::ConnectIPV4V6, W, W, W},
    {OvForms::UpdateSetting, P, P, P},
    {OvForms::UpdateHttpRequest, W, W, W},
    {OvForms::Welcome, W, W, W},
    {OvForms::About, W, W, W},
};

// Pages that their page builds only when first shown, and the slot of that page that
// shows them (given two empty texts when it takes a name and a number).
struct Opener {
    FormId id, host;
    const char *slot;
    bool takesNameAndNumber = false;
};
const Opener kOpeners[] = {
    {OvForms::PhoneBook, OvForms::PhonebookModule, "slotToPhonebookForm"},
    {OvForms::PhoneBookListMode, OvForms::PhonebookModule, "slotToPhonebookListModeForm"},
    {OvForms::CreateContact, OvForms::PhonebookModule, "slotToCreateContacts"},
    {OvForms::PbPhoto, OvForms::PhonebookModule, "slotToPbPhoto"},
    {OvForms::PhonebookGroup, OvForms::PhonebookModule, "slotToContactsGroupList"},
    {OvForms::ContactCapacity, OvForms::PhonebookModule, "slotToPbCapacity"},
    {OvForms::DataLimitSetting, OvForms::DataModule, "slotToDataLimitSetting"},
    {OvForms::ConnectLog, OvForms::DataModule, "slotToConnectRecords"},
    {OvForms::ConnectDataGraph, OvForms::DataModule, "slotToDataGraph"},
    {OvForms::CallRecord, OvForms::CallModule, "slotToCallLog"},
    {OvForms::SelectContactForCall, OvForms::CallModule, "slotToSelectNumber"},
    {OvForms::CallRecordView, OvForms::CallModule, "slotToRecordDetailView", true},
};

QString placeName(Place place)
{
    switch (place) {
    case Place::Page: return QStringLiteral("a page");
    case Place::Window: return QStringLiteral("a window");
    case Place::Unseen: return QStringLiteral("unseen");
    case Place::None: break;
    }
    return QStringLiteral("none");
}

const char *editionName(Edition edition)
{
    return edition == Edition::Base ? "base" : edition == Edition::R19K ? "R19K" : "Quenta";
}

// ---------------------------------------------------------------- the checks

QString describe(const QWidget *widget)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// The part of the widget a user can see in the window: its rectangle clipped by every
// parent up to the window (a scroll area's parent clips at its viewport).
QRect seenPart(const QWidget *widget, const QWidget *window)
{
    QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        seen &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return seen & window->rect();
}

bool isInput(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QSlider *>(widget) || qobject_cast<const QAbstractItemView *>(widget);
}

// Rows that slide sideways behind their frame on purpose (with move buttons beside them).
const char *const kSlidingRows[] = {"widgetMainFunctionItemAll"};

// Inside a list, a table or a scroll area of the form itself, or in a sliding row: such
// content scrolls on purpose, and its own viewport is what shows it.
bool scrollsOnPurpose(const QWidget *widget, const QWidget *form)
{
    for (const QWidget *up = widget->parentWidget(); up && up != form; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(up))
            return true;
        for (const char *row : kSlidingRows)
            if (up->objectName() == QLatin1String(row))
                return true;
    }
    return false;
}

// The width the text needs on one line, each line of a multi-line text.
QSize textNeed(const QFontMetrics &metrics, const QString &text)
{
    QSize need(0, 0);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        need.setWidth(std::max(need.width(), metrics.horizontalAdvance(line)));
        need.rheight() += metrics.height();
    }
    return need;
}

std::optional<QString> labelCut(const QLabel *label)
{
    if (label->text().isEmpty() || label->width() <= 0)
        return std::nullopt;
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (label->wordWrap()) {
        const int needHeight = label->heightForWidth(label->width());
        if (needHeight > label->height() + 1)
            return QStringLiteral("wraps to %1 px high in %2 px").arg(needHeight).arg(label->height());
        return std::nullopt;
    }
    QSize need;
    if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        need = QSize(int(std::ceil(document.idealWidth())), label->fontMetrics().height());
    } else {
        need = textNeed(label->fontMetrics(), label->text());
    }
    const int indent = label->indent() > 0 ? label->indent() : 0;
    if (need.width() + indent > room.width() + 1 || need.height() > room.height() + 2)
        return QStringLiteral("needs %1 x %2 px, has %3 x %4")
            .arg(need.width() + indent)
            .arg(need.height())
            .arg(room.width())
            .arg(room.height());
    return std::nullopt;
}

std::optional<QString> buttonCut(const QAbstractButton *button)
{
    const QString text = button->text();
    if (text.isEmpty() || button->width() <= 0)
        return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int extra = 0;
    if (qobject_cast<const QCheckBox *>(button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton *>(button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (!qobject_cast<const QPushButton *>(button)) {
        return std::nullopt;
    } else if (!option.icon.isNull()) {
        extra = option.iconSize.width() + 4;
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    const QSize need = textNeed(button->fontMetrics(), QString(text).remove(QLatin1Char('&')));
    if (need.width() + extra > room.width() + 1 || need.height() > room.height() + 2)
        return QStringLiteral("text needs %1 x %2 px, has %3 x %4")
            .arg(need.width() + extra)
            .arg(need.height())
            .arg(room.width())
            .arg(room.height());
    return std::nullopt;
}

// A text field squeezed to a sliver by its neighbours: it must show at least six
// characters, or as many as it takes when it takes fewer.
std::optional<QString> fieldSqueezed(const QLineEdit *edit)
{
    if (edit->width() <= 0)
        return std::nullopt;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                           .marginsRemoved(edit->textMargins());
    const int characters = std::min(edit->maxLength(), 6);
    const int need = edit->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0')));
    if (room.width() < need)
        return QStringLiteral("shows %1 px of text, %2 characters need %3").arg(room.width()).arg(characters).arg(need);
    return std::nullopt;
}

// What does not fit in the form as the window shows it, one line each.
QStringList misfits(QWidget *form, QWidget *window)
{
    QStringList found;
    // Scroll bars of every scroll area that holds the form: the page area must not scroll.
    for (QWidget *up = form->parentWidget(); up; up = up->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(up)) {
            if (area->horizontalScrollBar()->isVisible())
                found << QStringLiteral("%1 scrolls sideways").arg(describe(area));
            if (area->verticalScrollBar()->isVisible())
                found << QStringLiteral("%1 scrolls up and down").arg(describe(area));
        }
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window) || scrollsOnPurpose(widget, form))
            continue;
        if (isInput(widget) && widget->width() > 0 && widget->height() > 0) {
            const QRect whole(widget->mapTo(window, QPoint(0, 0)), widget->size());
            const QRect seen = seenPart(widget, window);
            if (seen != whole)
                found << QStringLiteral("%1 is cut: %2,%3 %4x%5 of it shows %6,%7 %8x%9")
                             .arg(describe(widget))
                             .arg(whole.x()).arg(whole.y()).arg(whole.width()).arg(whole.height())
                             .arg(seen.x()).arg(seen.y()).arg(seen.width()).arg(seen.height());
        }
        std::optional<QString> cut;
        if (auto *label = qobject_cast<QLabel *>(widget))
            cut = labelCut(label);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            cut = buttonCut(button);
        else if (auto *edit = qobject_cast<QLineEdit *>(widget); edit && !qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) &&
                                                                   !qobject_cast<QComboBox *>(edit->parentWidget()))
            cut = fieldSqueezed(edit);
        if (cut)
            found << QStringLiteral("%1 \"%2\": %3").arg(describe(widget), widget->property("text").toString(), *cut);
    }
    return found;
}

// Makes the form the page on show: the current page of every stack that holds it.
void bringForward(QWidget *form, QWidget *window)
{
    for (QWidget *page = form; page && page != window; page = page->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget()))
            stack->setCurrentWidget(page);
}

bool insideOf(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (up == window)
            return true;
    return false;
}

void settle()
{
    for (int i = 0; i < 4; ++i)
        QTest::qWait(5);
}

class FormsFitTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        const char *edition = kLinked == Edition::Quenta ? "Quenta" : kLinked == Edition::R19K ? "R19K" : nullptr;
        if (edition) {
            const QString config = path(QStringLiteral("Config/OvConfig.xml"));
            QFile::remove(config);
            ASSERT_TRUE(QFile::copy(QStringLiteral(PEM_RESOURCES_DIR "/Editions/%1/OvConfig.xml").arg(QLatin1String(edition)),
                                    config));
            QFile(config).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            OvConfigFile::DropSharedStores();
            setConfig(QStringLiteral("LogConfig"), QStringLiteral("LogServerEnabled"), QStringLiteral("0"));
        }
        setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableAnimation"), QStringLiteral("0"));
    }
};

// The checks themselves: a button past the window's edge, a cut caption and a cut
// button text are each named; what fits is not.
TEST(FormsFitChecks, NameEachWidgetThatDoesNotFit)
{
    QWidget window;
    window.resize(200, 100);
    auto *inside = new QPushButton(QStringLiteral("OK"), &window);
    inside->setGeometry(10, 10, 60, 30);
    auto *outside = new QPushButton(QStringLiteral("Apply"), &window);
    outside->setObjectName(QStringLiteral("buttonOutside"));
    outside->setGeometry(170, 10, 80, 30);
    auto *caption = new QLabel(QStringLiteral("A caption far longer than its room"), &window);
    caption->setObjectName(QStringLiteral("labelCut"));
    caption->setGeometry(10, 50, 40, 20);
    auto *narrow = new QPushButton(QStringLiteral("Disconnect now"), &window);
    narrow->setObjectName(QStringLiteral("buttonNarrow"));
    narrow->setGeometry(80, 10, 30, 30);
    auto *sliver = new QLineEdit(&window);
    sliver->setObjectName(QStringLiteral("lineEditSliver"));
    sliver->setGeometry(60, 50, 30, 24);
    auto *pin = new QLineEdit(&window); // four digits, and room for them
    pin->setMaxLength(4);
    pin->setGeometry(100, 50, 60, 24);
    window.show();
    settle();
    const QString found = misfits(&window, &window).join(QLatin1Char('\n'));
    EXPECT_TRUE(found.contains(QStringLiteral("buttonOutside is cut"))) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("labelCut"))) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("buttonNarrow"))) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("lineEditSliver"))) << found.toStdString();
    EXPECT_EQ(misfits(&window, &window).size(), 4) << found.toStdString();
}

TEST_F(FormsFitTest, EveryFormShowsWholeInItsWindow)
{
    OvFormBase *main = built<OvFormBase>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    main->show();
    // The R19K window shows its pages when expanded.
    if (auto *expand = main->findChild<QPushButton *>(QStringLiteral("pushButtonExpand")))
        expand->click();
    settle();
    const QSize windowSize = main->size();
    QSet<FormId> built;

    // Every form made; pages build the sub-pages they stack, which join the window too.
    for (const Opener &opener : kOpeners)
        if (OvFormBase *host = registry().GetOvForm(opener.host); host && insideOf(host, main)) {
            host->initFormUi();
            const bool invoked = opener.takesNameAndNumber
                                     ? QMetaObject::invokeMethod(host, opener.slot, Q_ARG(QString, QString()),
                                                                 Q_ARG(QString, QString()))
                                     : QMetaObject::invokeMethod(host, opener.slot);
            EXPECT_TRUE(invoked) << opener.slot;
        }
    for (bool joined = true; joined;) {
        joined = false;
        for (FormId id = 1; id <= OvForms::kLastFormId; ++id) {
            OvFormBase *form = registry().GetOvForm(id);
            if (form && insideOf(form, main) && !built.contains(id)) {
                form->initFormUi();
                built.insert(id);
                joined = true;
            }
        }
    }
    settle();

    QStringList failures;
    for (FormId id = 0; id <= OvForms::kLastFormId; ++id) {
        const FormRow *row = nullptr;
        for (const FormRow &r : kForms)
            if (r.id == id)
                row = &r;
        OvFormBase *form = id == OvForms::Main ? main : registry().GetOvForm(id);
        const Place place = !form ? Place::None : id != OvForms::Main && insideOf(form, main) ? Place::Page : Place::Window;
        const QString name = form ? form->objectName() : QStringLiteral("-");
        // An id without a row has no form.
        const Place expected = row ? row->in(kLinked) : Place::None;
        if (expected == Place::Unseen && place == Place::Window)
            continue;
        if (place != expected) {
            failures << QStringLiteral("form %1 (%2) shows as %3, the table says %4")
                            .arg(id)
                            .arg(name, placeName(place), placeName(expected));
            continue;
        }
        if (place == Place::None)
            continue;
        form->initFormUi();
        QWidget *window = main;
        if (place == Place::Page) {
            bringForward(form, main);
        } else if (form != main) {
            window = form;
            form->show();
        }
        settle();
        for (const QString &misfit : misfits(form, window))
            failures << QStringLiteral("%1 (form %2) in %3 x %4: %5")
                            .arg(name)
                            .arg(id)
                            .arg(window->width())
                            .arg(window->height())
                            .arg(misfit);
        if (form != main && place == Place::Window)
            form->hide();
        EXPECT_EQ(main->size(), windowSize) << name.toStdString() << " changed the main window's size";
    }
    EXPECT_TRUE(failures.isEmpty()) << editionName(kLinked) << " edition, " << failures.size() << " misfits:\n"
                                    << failures.join(QLatin1Char('\n')).toStdString();
}

} // namespace
