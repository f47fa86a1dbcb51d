// The registry's tables as data; OvTopFormManager decides what to build from them.
#include "OvFormTable.h"

#include <array>
#include <utility>

namespace {

// Object names by name id. The ids run from 0 to 80 without 17, which makes the 80 entries; the
// position in the array means nothing. Names may repeat: 19 and 20 share one, as do 60 to 62. Keep
// the size equal to the number of entries: a larger one would be filled up with pairs of id 0 and
// a null name, and objectNames would then overwrite the name of id 0 with an empty one.
constexpr std::array<std::pair<FormNameId, const char *>, 80> kObjectNames{{
    {0, "SplashWindow"},        {1, "MainForm"},            {2, "HomeForm"},
    {3, "InputPinForm"},        {4, "ChangePin"},           {5, "InputPukForm"},
    {6, "InputLockNetForm"},    {7, "SmsForm"},             {8, "SmsMasterplateForm"},
    {9, "SmsBoxForm"},          {10, "SmsCountForm"},       {11, "SmsChatForm"},
    {12, "SmsSimListForm"},     {13, "SmsChatSessionForm"}, {14, "SmsChatToolForm"},
    {15, "NewSmsBoxForm"},      {16, "SmsReadForm"},        {18, "SmsCapacityForm"},
    {19, "SelectContactForm"},  {20, "SelectContactForm"},  {21, "PhonebookForm"},
    {22, "PhonebookListModeForm"}, {23, "CreateContactForm"}, {24, "PbPhotoForm"},
    {25, "PbPhotoDefaultForm"}, {26, "PbPhotoOptionForm"},  {27, "PhonebookModule"},
    {28, "PhonebookGroup"},     {29, "FormPbCapacity"},     {30, "ConnectForm"},
    {31, "DeviceStatusForm"},   {32, "ConnectStatusForm"},  {33, "ConnectLogForm"},
    {34, "ConnectFormModule"},  {35, "ToolBarForm"},        {36, "SettingModuleForm"},
    {37, "SettingForm"},        {38, "CallModuleForm"},     {39, "CallForm"},
    {40, "CallLogForm"},        {41, "StkForm"},            {42, "UssdForm"},
    {43, "UssdFormSend"},       {44, "UssdFormEdit"},       {45, "UssdInputForm"},
    {46, "UssdMainForm"},       {47, "CallSettings"},       {48, "ConnectionSettings"},
    {49, "ApnSetting"},         {50, "SecuritySettings"},   {51, "MessageSettings"},
    {52, "AlertSettings"},      {53, "InterfaceSettings"},  {54, "NetworkSettings"},
    {55, "DataLimitSettings"},  {56, "SearchNetwork"},      {57, "SearchResult"},
    {58, "ConnectDataGraphForm"}, {59, "ConnectDataGraphShadowForm"}, {60, "MessageboxForm"},
    {61, "MessageboxForm"},     {62, "MessageboxForm"},     {63, "InputMsgBoxForm"},
    {64, "DiagnoseForm"},       {65, "LanguageChangeForm"}, {66, "DisplayProgressForm"},
    {67, "DataFormModule"},     {68, "SystemSettings"},     {69, "EasterEggForm"},
    {70, "RoamingForm"},        {71, "CallRecordForm"},     {72, "CallRecordViewForm"},
    {73, "MiniMainForm"},       {74, "MiniSmsWeb"},         {75, "GuideBoxForm"},
    {76, "ConnectIPV4V6Form"},  {77, "UpdateSettings"},     {78, "UpdateHttpRequestForm"},
    {79, "WelcomeForm"},        {80, "AboutForm"},
}};

// Ties a form id to the class to build and to the name id under which kObjectNames holds its
// object name.
struct Row {
    FormId id;
    OvFormTable::Entry entry;
};

// Form ids and name ids are two separate number series. Form 3 is OvFormConnect with name id 30,
// "ConnectForm", whereas name id 3 is "InputPinForm" and belongs to form 39. The ids 1, 28, 37,
// 38, 47, 55 and 68 have no row, which leaves 72 of the 79 numbers from 0 to 78. Forms 56 to 58
// repeat the same class and name id: three instances of one dialog.
constexpr std::array<Row, 72> kForms{{
    {0, {"OvFormMain", 1}},              {2, {"OvFormHome", 2}},
    {3, {"OvFormConnect", 30}},          {4, {"OvFormDeviceStatus", 31}},
    {5, {"OvFormConnectStatus", 32}},    {6, {"OvFormConnectLog", 33}},
    {7, {"OvFormConnectModule", 34}},    {8, {"OvFormPhoneBook", 21}},
    {9, {"OvFormPhoneBookListMode", 22}}, {10, {"OvFormCreateContact", 23}},
    {11, {"OvFormPbPhoto", 24}},         {12, {"OvFormPbPhotoDefault", 25}},
    {13, {"OvFormPbPhotoOption", 26}},   {14, {"OvFormPhonebookModule", 27}},
    {15, {"OvFormPhonebookGroup", 28}},  {16, {"OvFormContactCapacity", 29}},
    {17, {"OvFormSms", 7}},              {18, {"OvFormSmsMasterplate", 8}},
    {19, {"OvFormSmsBox", 9}},           {20, {"OvFormSmsCount", 10}},
    {21, {"OvFormSmsChat", 11}},         {22, {"OvFormSmsSimList", 12}},
    {23, {"OvFormSmsChatSession", 13}},  {24, {"OvFormNewSmsBox", 15}},
    {25, {"OvFormSmsRead", 16}},         {26, {"OvFormSmsCapacity", 18}},
    {27, {"OvFormSelectContact", 19}},   {29, {"OvFormSetting", 37}},
    {30, {"OvFormCallModule", 38}},      {31, {"OvFormCall", 39}},
    {32, {"OvFormCallLog", 40}},         {33, {"OvFormStk", 41}},
    {34, {"OvFormUssdModule", 42}},      {35, {"OvFormUssdSend", 43}},
    {36, {"OvFormUssdEdit", 44}},        {39, {"OvFormInputPin", 3}},
    {40, {"OvFormInputPuk", 5}},         {41, {"OvFormInputLockNetCode", 6}},
    {42, {"OvFormChangePin", 4}},        {43, {"OvFormConnectSetting", 48}},
    {44, {"OvFormApnSetting", 49}},      {45, {"OvFormSecuritySetting", 50}},
    {46, {"OvFormSmsSetting", 51}},      {48, {"OvFormAlertSetting", 52}},
    {49, {"OvFormNetworkSetting", 54}},  {50, {"OvFormCallSetting", 47}},
    {51, {"OvFormDataLimitSetting", 55}}, {52, {"OvFormSearchNetwork", 56}},
    {53, {"OvFormSearchResult", 57}},    {54, {"OvFormConnectDataGraph", 58}},
    {56, {"OvFormMessageBox", 60}},      {57, {"OvFormMessageBox", 60}},
    {58, {"OvFormMessageBox", 60}},      {59, {"OvFormInputMsgBox", 63}},
    {60, {"OvFormDiagnose", 64}},        {61, {"OvFormToolbar", 35}},
    {62, {"OvFormLanguageChange", 65}},  {63, {"OvFormProgress", 66}},
    {64, {"OvFormDataModule", 67}},      {65, {"OvFormSystemSetting", 68}},
    {66, {"OvFormSettingModule", 36}},   {67, {"OvFormEasterEgg", 69}},
    {69, {"OvFormCallRecord", 71}},      {70, {"OvFormCallRecordView", 72}},
    {71, {"OvFormMiniMain", 73}},        {72, {"OvFormSmsWeb", 74}},
    {73, {"OvFormGuideBox", 75}},        {74, {"OvFormConnectIPV4V6", 76}},
    {75, {"OvFormUpdateSetting", 77}},   {76, {"OvFormUpdateHttpRequest", 78}},
    {77, {"OvFormWelcome", 79}},         {78, {"OvFormAbout", 80}},
}};

} // namespace

namespace OvFormTable {

// Builds a new hash on each call, so a caller that looks names up often should keep the result.
QHash<FormNameId, QString> objectNames()
{
    QHash<FormNameId, QString> names;
    // insert replaces an existing key, so of two entries with the same id the later one would win.
    for (const auto &[id, name] : kObjectNames)
        names.insert(id, QString::fromLatin1(name));
    return names;
}

// Searches from the front and returns the first row with the id, the opposite of objectNames,
// where the last one counts. For 59 it gives OvFormInputMsgBox with name id 63, "InputMsgBoxForm".
std::optional<Entry> entry(FormId id)
{
    for (const Row &row : kForms)
        if (row.id == id)
            return row.entry;
    // Reached for the ids without a row, such as 28, and for numbers beyond the table; the caller
    // has to test the result before using it.
    return std::nullopt;
}

} // namespace OvFormTable
