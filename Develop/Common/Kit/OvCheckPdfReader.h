#pragma once
// Whether a PDF reader is installed; on this platform the answer is always yes.
#include <QString>
#include <QStringList>

class OvCheckPdfReader
{
public:
    static OvCheckPdfReader *getInstance();
    bool isPdfReaderInstalled() const { return true; }

private:
    OvCheckPdfReader() = default;
    static OvCheckPdfReader m_checkPdfReader;
};
