#pragma once
// Facts about this machine for the diagnostics hardware table and the update client:
// the system line from "/etc/issue" (under PEM_SYSROOT), the word size, the language
// of the system locale and the processor architecture, all as this machine has them.
#include <QByteArray>
#include <QString>

namespace OvDiagnosticsSystemInfo {

// The system line from the start of "/etc/issue": at most 64 bytes, ended early by a
// 0xFF byte or a zero byte, read as Latin-1 and cut before its first line feed.
// Backslash sequences stay as plain text.
QString systemLineFromIssue(const QByteArray &start);
// The system line of this machine's "/etc/issue"; empty when it cannot be read.
QString getLinuxSystemVersion();

// "64bit" on a 64-bit program, "32bit" on a 32-bit one.
QString wordSize();
// The name of the system locale's language, e.g. "English".
QString language();
// The processor architecture, e.g. "x86_64", "arm64", "i386".
QString architecture();

// Tests pin the three strings (word size, language, architecture); empty texts give
// back this machine's own.
void pinForTests(const QString &wordSize, const QString &language, const QString &architecture);

} // namespace OvDiagnosticsSystemInfo
