#pragma once
// Runs QAbstractItemModelTester over a model for the life of the object and turns
// each of its complaints into a test failure.
//
// The list, conversation-list and conversation models answer the display role with
// a field map by design (the painters and forms read its keys); for them the
// tester's one complaint that the display value is no text is expected (the tester
// then skips its remaining per-role checks, its structural checks all run).
#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace smstest {

class ModelChecked {
public:
    enum Display { TextDisplay, MapDisplay };
    explicit ModelChecked(QAbstractItemModel *model, Display display = TextDisplay)
    {
        s_MapDisplay = display == MapDisplay;
        s_Previous = qInstallMessageHandler(&ModelChecked::handle);
        m_Tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelChecked()
    {
        m_Tester.reset();
        qInstallMessageHandler(s_Previous);
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg && context.category && QByteArray(context.category) == "qt.modeltest") {
            if (!(s_MapDisplay && message.contains(QLatin1String("variant.canConvert<QString>()"))))
                ADD_FAILURE() << "model tester: " << message.toStdString();
        }
        else if (s_Previous)
            s_Previous(type, context, message);
    }

    inline static QtMessageHandler s_Previous = nullptr;
    inline static bool s_MapDisplay = false;
    std::unique_ptr<QAbstractItemModelTester> m_Tester;
};

} // namespace smstest
