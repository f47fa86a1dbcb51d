#pragma once
// Traces a method: one line when built, one with the elapsed milliseconds when it
// goes out of scope. Off unless FeatureSwitch/Feature_OpenCallRecordLog is set.
#include <QDateTime>
#include <QString>

class OvCallingRecorder {
public:
    OvCallingRecorder(const QString &file, int line);
    virtual ~OvCallingRecorder();
    OvCallingRecorder(const OvCallingRecorder &) = delete;
    OvCallingRecorder &operator=(const OvCallingRecorder &) = delete;

    static void WriteAccessLog(const QString &text, bool before);

private:
    QString m_File;
    QString m_Line;
    QDateTime m_StartTime;
};
