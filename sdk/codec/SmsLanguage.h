#pragma once
// The SMS national language (3GPP TS 23.038 identifiers; 0 none) that the
// encoder uses, process-wide. Read once per encoding.
int SMS_GetLanguage();
void SMS_SetLanguage(int language);
