/*
 * Writes call traces to one log file. A recorder object logs its construction and, on destruction,
 * the milliseconds in between; both ends ask the config switch anew, so it can change during a
 * recorder's life. The access lines are written without asking that switch.
 */
#include "OvCallingRecorder.h"
#include "OvTraceHere.h"

#include "OvConfigValue.h"
#include "OvLog.h"

namespace {

const QString kRecorderLog = QStringLiteral("CallingRecorder.log");

bool TraceOn()
{
    return OvConfig::isOn({OvConfigSection::FeatureSwitch, QStringLiteral("Feature_OpenCallRecordLog")});
}

} // namespace

OvCallingRecorder::OvCallingRecorder(const QString &file, int line)
{
    if (!TraceOn())
        return;
    m_File = file;
    m_Line = QString::asprintf("%d", line);
    OvWriteLog(Ov_LOG_DEBUG, m_File + QLatin1Char(' ') + m_Line + QStringLiteral(" constructor"), kRecorderLog);
    // Taken after the constructor line is written, so the span leaves out that write.
    m_StartTime = QDateTime::currentDateTime();
}

OvCallingRecorder::~OvCallingRecorder()
{
    if (!TraceOn())
        return;
    // A recorder built while the trace was off has no start time: it counts from now.
    const QDateTime now = QDateTime::currentDateTime();
    // Wall-clock time can be set back in between; a negative span becomes 0.
    const qint64 span = m_StartTime.isValid() ? qMax<qint64>(0, m_StartTime.msecsTo(now)) : 0;
    OvWriteLog(Ov_LOG_DEBUG,
               m_File + QLatin1Char(' ') + m_Line + QStringLiteral(" destructor span=") + QString::number(span),
               kRecorderLog);
}

QString OvTracedFunctionName(const char *signature)
{
    // "<return type> Class::function(<parameters>)...": the word before the parameters.
    const QString text = QString::fromLatin1(signature);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const QString head = open < 0 ? text : text.left(open);
    // "void Foo::bar(int)" is cut to "void Foo::bar", then to "Foo::bar"; without a space,
    // lastIndexOf gives -1 and the whole head stays.
    return head.mid(head.lastIndexOf(QLatin1Char(' ')) + 1);
}

void OvCallingRecorder::WriteAccessLog(const QString &text, bool before)
{
    OvWriteLog(Ov_LOG_DEBUG, (before ? QStringLiteral("before call ") : QStringLiteral("after call ")) + text,
               kRecorderLog);
}
