/*
 * Vets text by comparing its bounded length with the length of its leading run of acceptable
 * bytes.
 */
#include "at/AtParamCheck.h"

#include <cstring>

#include "pem/PemErrors.h"

int AtParam_CheckText(const char* text, u32 maxLength)
{
    if (text == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    // Looking one byte further tells a full-length text from a longer one; widening before the + 1
    // keeps the largest u32 from wrapping.
    const std::size_t n = strnlen(text, static_cast<std::size_t>(maxLength) + 1);
    if (n > maxLength) return PEM_ERROR_INVALID_PARAMETER;
    return std::strcspn(text, "\r\n\x1A\x1B\"") == n ? PEM_ERROR_SUCCESS : PEM_ERROR_INVALID_PARAMETER;
}

int AtParam_CheckCharset(const char* text, const char* allowed, u32 maxLength)
{
    if (text == nullptr || allowed == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    const std::size_t n = strnlen(text, static_cast<std::size_t>(maxLength) + 1);
    if (n == 0 || n > maxLength) return PEM_ERROR_INVALID_PARAMETER;
    return std::strspn(text, allowed) == n ? PEM_ERROR_SUCCESS : PEM_ERROR_INVALID_PARAMETER;
}
