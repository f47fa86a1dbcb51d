#pragma once
// Names as GB 2312 bytes (EUC-CN), whatever the locale, for the pinyin index. One
// converter per encoder, opened once and reused for every name.
#include <QString>

#include <string>

class OvGb2312Encoder {
public:
    OvGb2312Encoder();
    ~OvGb2312Encoder();
    OvGb2312Encoder(const OvGb2312Encoder &) = delete;
    OvGb2312Encoder &operator=(const OvGb2312Encoder &) = delete;

    // The text's GB 2312 bytes up to the first zero byte; a character GB 2312 lacks
    // becomes "?". Empty when the converter is not available.
    std::string encode(const QString &text);

private:
    void *m_Converter; // iconv_t
};
