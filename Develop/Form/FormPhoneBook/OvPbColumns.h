#pragma once
// The columns of the contact tables (the classic page and the picker): what each shows,
// the word that PublicConfig/PhonebookRecordListHeader names it by and its title's
// wording id.
#include <QStringList>

namespace OvPbColumns {

enum : int {
    Check = 0,
    Picture = 1,
    Name = 2,
    Mobile = 3,
    Home = 4,
    Office = 5,
    Email = 6,
    Group = 7,
    Sound = 8,
    NickName = 9,
    Id = 10,
    Count = 11,
};

inline const char *const kConfigWords[Count] = {"",      "Picture", "Name",   "MobilePhone", "HomePhone", "OfficePhone",
                                                "Email", "Groups",  "Sound",  "NickName",    "ID"};

inline const char *const kHeaderWordings[Count] = {
    "FormPhonebook_CheckBox_Str",         "FormPhonebook_PictureColumn_Str",   "FormPhonebook_NameColumn_Str",
    "FormPhonebook_MobilePhoneColumn_Str", "FormPhonebook_HomePhoneColumn_Str", "FormPhonebook_OfficePhoneColumn_Str",
    "FormPhonebook_EmailColumn_Str",      "FormPhonebook_GroupsColumn_Str",    "FormPhonebook_SoundColumn_Str",
    "FormPhonebook_NickNameColumn_Str",   "FormPhonebook_IdColumn_Str"};

} // namespace OvPbColumns
