#pragma once
// The adapter's ini access ("sdk.config.ini", "config.ini" beside the
// program, in the working directory) and its core log ("CoreSDK.txt").
// Every call is serialised by one process-wide lock; files are read fresh on
// every call and rewritten atomically (temporary file, then rename).

// The SDK's own settings file.
inline constexpr const char* kSdkConfig = "sdk.config.ini";

// 1 and the value (cut to size - 1 bytes, terminated) when the key exists in
// the section; 0 and the buffer untouched otherwise.
int KVCFG_ReadString(const char* section, const char* key, char* value, int size, const char* fileName);
// The leading decimal digits of the value (strtol), or the default when absent.
int KVCFG_ReadInt(const char* section, const char* key, int defaultValue, const char* fileName);
// 1 when the file was written. Texts holding a line break are refused (0).
int KVCFG_WriteString(const char* section, const char* key, const char* value, const char* fileName);
// 0 only when the file cannot be read or written.
int KVCFG_EraseSection(const char* section, const char* fileName);
// Header names into 64-byte slots (names cut to 63 bytes); how many were copied.
int KVCFG_ReadSectionNames(char (*names)[64], int maxCount, const char* fileName);
int KVCFG_CleanFile(const char* fileName);
// One line "[ yyyy-mm-dd hh:mm:ss ] message" in "<log folder><date>CoreSDK.txt"
// when "config.ini" [FEATURE] WriteLog is set.
void KVCFG_WriteLog(const char* message);
