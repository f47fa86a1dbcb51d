// Renders the forms of the registry into PNG files, one per form, from a staged program
// folder: pem-form-shots <program folder> <output folder> [object name ...]
// Each edition has its own program (pem-form-shots-r19k, pem-form-shots-quenta) linked
// with its registry, so the pictures show the forms as that edition builds them.
// Forms are shown with sample content where they carry any (message boxes, text input,
// toolbar) so the pictures show them as a user sees them.
#include "FormConnect/OvFormApnSetting.h"
#include "FormConnect/OvFormChangePin.h"
#include "FormConnect/OvFormConnectIPV4V6.h"
#include "FormConnect/OvFormConnectLog.h"
#include "FormConnect/OvFormConnectSetting.h"
#include "FormConnect/OvFormInputLockNetCode.h"
#include "FormConnect/OvFormInputPin.h"
#include "FormConnect/OvFormInputPuk.h"
#include "FormSmall/OvFormEasterEgg.h"
#include "FormWeb/OvFormSmsWeb.h"
#include "FormSmall/OvFormUpdateHttpRequest.h"
#include "OvFormInputMsgBox.h"
#include "OvFormMessageBox.h"
#include "OvFormToolbar.h"
#include "OvConnectRecord.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvGlobalEnv.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"
#include "OvLanguageTool.h"
#include "OvLog.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTextStream>
#include <QThread>

namespace {

// Gives queued events, short timers and repaints about 100 ms: five rounds of event processing
// with a 20 ms pause after each. A single pass would miss work that falls due only a little later.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// Draws the icon in the middle of a 96 by 96 tile: a margin of 16 on each side leaves 64. The Skin
// path is relative, so the working directory must already be the program folder.
QPixmap samplePortrait()
{
    QPixmap pixmap(96, 96);
    pixmap.fill(QColor(0xdc, 0xe9, 0xf8));
    QPainter painter(&pixmap);
    QSvgRenderer(QStringLiteral("Skin/icon-contact-hover.svg")).render(&painter, QRectF(16, 16, 64, 64));
    return pixmap;
}

// The dynamic_cast yields null when there is no module or it is of another type, so callers must
// check the result.
OvServiceRasInterface *connectService()
{
    return dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}

// Three profiles, the second the default.
void sampleProfiles()
{
    OvServiceRasInterface *ras = connectService();
    // Does nothing once the map holds a profile, so existing profiles are kept and the samples are
    // not added twice.
    if (!ras || !OvFormBase::getConnectReadBean()->m_ApnMap.isEmpty())
        return;
    const char *const names[][2] = {{"Home", "internet"}, {"Work", "corp.example"}, {"Travel", "roam.example"}};
    for (const auto &n : names) {
        OvApnRecord record;
        record.Clear();
        record.setConfigName(QLatin1String(n[0]));
        record.setApnAddress(QLatin1String(n[1]));
        record.setAutoApn(false);
        ras->processAddApn(record);
        // The id is read back straight after the add, before the next profile is added; this
        // relies on processAddApn having updated the read bean by the time it returns.
        if (QLatin1String(n[0]) == QLatin1String("Work"))
            ras->processSetDefaultApn(OvFormBase::getConnectReadBean()->m_LastAddedApnId);
    }
}

// A few finished connections of today.
void sampleConnections()
{
    OvConnectRecordDbAccessor log(QStringLiteral("OvDb"));
    const QDate today = QDate::currentDate();
    const struct {
        const char *profile;
        int hour;
        quint64 rx, tx, ms;
    } rows[] = {{"Home", 8, 52428800, 3145728, 2712000}, {"Work", 13, 734003, 204800, 905000},
                {"Home", 19, 1288490188, 73400320, 7384000}};
    for (const auto &r : rows) {
        // Each row is stamped five past its hour. In the first row 52428800 is 50 * 1024 * 1024,
        // and 2712000 ms is 45 minutes 12 seconds.
        OvConnectRecord row(0, QLatin1String(r.profile), QStringLiteral("internet"), QStringLiteral("*99#"), QString(),
                            r.rx, r.tx, QDateTime(today, QTime(r.hour, 5, 0)), QStringLiteral("10.64.12.7"), r.ms);
        log.InsertItem(row);
    }
}

// Sample content for the forms that show something only when a caller fills them.
QString prepare(FormId id, OvFormBase *form)
{
    // The string returned becomes the picture's file name. qobject_cast gives null for a form of
    // another class, so a form passes by the blocks that do not match; blocks without a return
    // fall through to the object name at the end.
    if (auto *log = qobject_cast<OvFormConnectLog *>(form)) {
        // The rows have to be in the database before the form loads its records, and the total
        // label is refreshed after the load.
        sampleConnections();
        log->loadRecordFormDateToDate();
        log->refreshTotalLabel();
    }
    if (auto *list = qobject_cast<OvFormConnectSetting *>(form)) {
        sampleProfiles();
        list->slotResetDefualtSettings();
    }
    if (auto *editor = qobject_cast<OvFormApnSetting *>(form)) {
        editor->InitPageForCreateApn();
        editor->SetEditApnState(true);
        editor->translateFormCtrl();
    }
    if (auto *dualStack = qobject_cast<OvFormConnectIPV4V6 *>(form))
        dualStack->initIPV4V6Status(IPV4V6_STEP_FAILED, false);
    if (auto *box = qobject_cast<OvFormMessageBox *>(form)) {
        // The class alone does not tell these boxes apart, so the form id picks the sample and the
        // file name. Ids other than the two tested get the delivery notice.
        if (id == OvForms::MessageBox) {
            box->setWordingType(OvMsgBoxWordingYesNo);
            box->setButtons(OvMsgBoxAll);
            box->setMessageBoxTitel(box->GetWording(QStringLiteral("Warning_Title_Alert_str")));
            box->setMessageText(QStringLiteral("Disconnect from the network and quit pemdash?"));
            box->translateFormCtrl();
            return QStringLiteral("MessageboxForm-question");
        }
        if (id == OvForms::MessageBoxNewSms) {
            box->setButtons(OvMsgBoxOk);
            box->setMessageText(QStringLiteral("New message from Alex Morgan:\nRunning ten minutes late, start without me."));
            QPixmap portrait = samplePortrait();
            box->setContactPic(portrait);
            return QStringLiteral("MessageboxForm-newsms");
        }
        box->setButtons(OvMsgBoxOkClose);
        box->setMessageText(QStringLiteral("The message to +44 7700 900123 was delivered."));
        return QStringLiteral("MessageboxForm-notice");
    }
    if (auto *pin = qobject_cast<OvFormInputPin *>(form))
        pin->setPinTimesLeft(3);
    if (auto *puk = qobject_cast<OvFormInputPuk *>(form))
        puk->setPukTimesLeft(10, puk->GetWording(QStringLiteral("InputPukForm_labelLeftTimes_Str")));
    if (auto *lockNet = qobject_cast<OvFormInputLockNetCode *>(form)) {
        lockNet->setIMEI(QStringLiteral("356938035643809"));
        lockNet->setUnlockLeftTimes(5);
    }
    if (auto *change = qobject_cast<OvFormChangePin *>(form))
        change->setPinTimesLeft(3);
    if (auto *input = qobject_cast<OvFormInputMsgBox *>(form)) {
        input->setHintText(QStringLiteral("Enter the name of your favourite station"));
        input->setInputLengthLimit(1, 20);
        return form->objectName();
    }
    if (auto *toolbar = qobject_cast<OvFormToolbar *>(form)) {
        const QStringList names{QStringLiteral("reply"), QStringLiteral("call"), QStringLiteral("forward"),
                                QStringLiteral("delete")};
        QStringList normal, hover;
        for (const QString &name : names) {
            normal << QStringLiteral("Skin/icon-%1.svg").arg(name);
            hover << QStringLiteral("Skin/icon-%1-hover.svg").arg(name);
        }
        // The count follows the list, here 4, and the two picture lists run in step: entry 0 is
        // Skin/icon-reply.svg with Skin/icon-reply-hover.svg.
        toolbar->SetItemNumber(int(names.size()));
        toolbar->SetToolItemPic(normal, hover);
        return form->objectName();
    }
    if (auto *credits = qobject_cast<OvFormEasterEgg *>(form)) {
        credits->preShowEasterEgg();
        credits->postShowEasterEgg();
        return form->objectName();
    }
    if (auto *sms = qobject_cast<OvFormSmsWeb *>(form)) {
        // The page is drawn once the browser engine has loaded it.
        sms->show();
        if (OvWebEngineView *view = sms->webView()) {
            QEventLoop loop;
            // The string form of connect looks loadFinished up by name at run time, so no type of
            // the browser engine is needed here. If the signal is not found, only the timer below
            // ends the loop.
            QObject::connect(view->widget(), SIGNAL(loadFinished(bool)), &loop, SLOT(quit()));
            // Caps the wait at 20 seconds, so a page that never reports the end of its load cannot
            // hang the run.
            QTimer::singleShot(20000, &loop, &QEventLoop::quit);
            loop.exec();
            // Runs the same loop again for up to 800 ms, so the page can paint after loading. A 20
            // second timer still pending is dropped with the loop, its context object.
            QTimer::singleShot(800, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return form->objectName();
    }
    if (auto *update = qobject_cast<OvFormUpdateHttpRequest *>(form)) {
        update->showUpdateResult(false, QStringLiteral("www.example.org/pemdash/pemdash-1.1.tar.gz"));
        return form->objectName();
    }
    return form->objectName();
}

// What the services would hold with a modem in: the settings pages show it.
void sampleServiceState()
{
    // The values go straight into the objects the getters return, and a getter that gives null is
    // passed over. main calls this before it asks for the first form, so forms that read the beans
    // while being built find the values.
    if (auto *sms = OvFormBase::getSmsReadBean()) {
        sms->m_SmsConfig.m_ServiceCenter = L"+447700900100";
        sms->m_SmsConfig.m_StatusReport = true;
        sms->m_SmsReady = true;
        sms->m_SignContent = QStringLiteral("Sent from my laptop");
    }
    if (auto *sim = OvFormBase::getSimCardReadBean())
        sim->m_SimStartStep = 5;
    if (auto *voice = OvFormBase::getVoiceReadBean()) {
        voice->m_VoiceSetting.m_Divert[1] = {true, L"+447700900555"};
        voice->m_VoiceSetting.m_Divert[2] = {false, L""};
        voice->m_VoiceSetting.m_CallWaiting = true;
        voice->m_CallSettingAbility = CallSettingKnown;
    }
    if (auto *system = OvFormBase::getSystemSettingReadBean()) {
        const auto row = [](const char *key, const char *value) {
            return KeyValueStruct{QString::fromLatin1(key), QString::fromLatin1(value)};
        };
        system->m_DiagnosticsTables[DIAGNOSTICS_NETWORK] = {
            row("SettingDiagnostics_Network_name_Str", "Example Mobile"), row("SettingDiagnostics_Network_signal_Str", "-71 dBm"),
            row("SettingDiagnostics_Network_type_Str", "LTE"), row("SettingDiagnostics_Network_apn_Str", "internet.example")};
        system->m_DiagnosticsTables[DIAGNOSTICS_HARDWARE] = {row("SettingDiagnostics_HardWare_imei_Str", "356938035643809"),
                                                             row("SettingDiagnostics_HardWare_software_Str", "1.0")};
        system->m_DiagnosticsTables[DIAGNOSTICS_SIM] = {row("SettingDiagnostics_Sim_status_Str", "Ready")};
    }
}

// A page of the main window is shown where the window shows it: the current page of
// every stack that holds it, at the size of the window's page area.
bool showAsPage(QWidget *form)
{
    // False means there is no cached main window, or the form is that window or lies outside it;
    // the caller then shows the form as a window of its own.
    QWidget *main = OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Main);
    if (!main || form == main || !main->isAncestorOf(form))
        return false;
    // Climbs from the form to the main window and, wherever the parent is a stack, makes that
    // level's widget current. A page in a stack that itself sits in another stack needs both
    // switched, or the outer one would go on hiding it.
    for (QWidget *page = form; page && page != main; page = page->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget()))
            stack->setCurrentWidget(page);
    return true;
}

} // namespace

// Points the process at the program folder, fills in the sample state, builds the main window with
// its pages, then renders the forms in id order. Ends with 2 on wrong usage, 0 when at least one
// picture was written and 1 when none was.
int main(int argc, char **argv)
{
    // QApplication takes its own options, such as -platform, out of argc and argv, so the
    // arguments are counted only after it is made.
    QApplication app(argc, argv);
    if (argc < 3) {
        QTextStream(stderr) << "usage: pem-form-shots <program folder> <output folder> [object name ...]\n";
        return 2;
    }
    // Both paths are made absolute before the working directory changes; a relative output folder
    // would otherwise end up below the program folder.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QStringList only;
    for (int i = 3; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    QDir().mkpath(out);

    OvGlobalEnv::SetAppWorkingPath(folder);
    // From here on relative names such as Skin/icon-call.svg are found in the program folder, so
    // this comes before anything that draws.
    QDir::setCurrent(folder);
    OvLog::Init();
    OvLanguageTool::InitLanguage();
    OvGlobalEnv::setAppStyleSheet(QStringLiteral("public.qss"));
    OvTopFormManager::InitFormName();
    sampleServiceState();

    // The main window first and open throughout: the pages are laid out in it.
    // Its pages build the sub-pages they stack, which join the window too.
    if (OvFormBase *main = OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main)) {
        main->initFormUi();
        main->show();
        // Repeats until a pass builds nothing new, because building one page can bring in a form
        // whose id was already passed. If form 7 adds form 3, the second pass builds 3 and, if
        // that adds nothing more, the third ends the loop.
        for (bool joined = true; joined;) {
            joined = false;
            for (FormId id = 1; id <= OvForms::kLastFormId; ++id) {
                OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(id);
                // isAncestorOf is false for the window itself, so the main form is not built again
                // here. The shotsBuilt property marks finished pages; without it each pass would
                // build them anew and the loop would not end.
                if (form && main->isAncestorOf(form) && !form->property("shotsBuilt").toBool()) {
                    form->initFormUi();
                    form->setProperty("shotsBuilt", true);
                    joined = true;
                }
            }
        }
    }
    int written = 0;
    for (FormId id = 0; id <= OvForms::kLastFormId; ++id) {
        OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(id);
        if (!form)
            continue;
        // Pages built in the loop above get this call a second time, so initFormUi has to bear
        // being repeated.
        form->initFormUi();
        // Comes before the filter because the name it returns is one of the two the filter
        // accepts: a message box can be asked for by its object name or as
        // MessageboxForm-question. Forms that are then skipped have had their sample content
        // filled in all the same.
        const QString name = prepare(id, form);
        if (!only.isEmpty() && !only.contains(form->objectName()) && !only.contains(name))
            continue;
        // Pages stay inside the main window and only have their stacks switched; calling show() is
        // left to forms that are not its pages.
        const bool page = showAsPage(form);
        if (!page)
            form->show();
        settle();
        const QString file = out + QLatin1Char('/') + name + QStringLiteral(".png");
        // grab() renders the widget itself, not the screen, so other windows lying over it do not
        // appear in the picture. Only a file that was saved is listed and counted.
        if (form->grab().save(file, "PNG")) {
            QTextStream(stdout) << file << '\n';
            ++written;
        }
        // A window that expands (the edition main windows) is shown expanded too, and
        // stays so: its pages are rendered in it.
        if (auto *expand = form->findChild<QPushButton *>(QStringLiteral("pushButtonExpand"))) {
            // click() runs the connected slots as a user's press would. The eight settle() rounds
            // that follow give the window at least 8 * 100 = 800 ms to reach its new size before
            // the second picture.
            expand->click();
            for (int i = 0; i < 8; ++i)
                settle();
            const QString expanded = out + QLatin1Char('/') + name + QStringLiteral("-expanded.png");
            if (form->grab().save(expanded, "PNG")) {
                QTextStream(stdout) << expanded << '\n';
                ++written;
            }
        }
        // The main window stays open behind the other forms: its pages are shown in it.
        if (!page && id != OvForms::Main)
            form->hide();
    }
    // Runs while the QApplication still exists, which widgets need for as long as they live.
    OvTopFormManager::GetInstance()->DoFormClose();
    return written > 0 ? 0 : 1;
}
