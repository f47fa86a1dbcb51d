#pragma once
// The numbers by which forms are addressed (FormId) and by which their object names
// are looked up (FormNameId). The object name picks a form's .ui file and prefixes its
// wording ids.
using FormId = int;
using FormNameId = int;

namespace OvForms {

enum : FormId {
    Main = 0,
    Home = 2,
    Connect = 3,
    DeviceStatus = 4,
    ConnectStatus = 5,
    ConnectLog = 6,
    ConnectModule = 7,
    PhoneBook = 8,
    PhoneBookListMode = 9,
    CreateContact = 10,
    PbPhoto = 11,
    PbPhotoDefault = 12,
    PbPhotoOption = 13,
    PhonebookModule = 14,
    PhonebookGroup = 15,
    ContactCapacity = 16,
    Sms = 17,
    SmsMasterplate = 18,
    SmsBox = 19,
    SmsCount = 20,
    SmsChat = 21,
    SmsSimList = 22,
    SmsChatSession = 23,
    NewSmsBox = 24,
    SmsRead = 25,
    SmsCapacity = 26,
    SelectContact = 27,
    SelectContactForCall = 28,
    Setting = 29,
    CallModule = 30,
    Call = 31,
    CallLog = 32,
    Stk = 33,
    UssdModule = 34,
    UssdSend = 35,
    UssdEdit = 36,
    InputPin = 39,
    InputPuk = 40,
    InputLockNetCode = 41,
    ChangePin = 42,
    ConnectSetting = 43,
    ApnSetting = 44,
    SecuritySetting = 45,
    SmsSetting = 46,
    AlertSetting = 48,
    NetworkSetting = 49,
    CallSetting = 50,
    DataLimitSetting = 51,
    SearchNetwork = 52,
    SearchResult = 53,
    ConnectDataGraph = 54,
    MessageBox = 56,
    MessageBoxNewSms = 57,
    MessageBoxSentReport = 58,
    InputMsgBox = 59,
    Diagnose = 60,
    Toolbar = 61,
    LanguageChange = 62,
    Progress = 63,
    DataModule = 64,
    SystemSetting = 65,
    SettingModule = 66,
    EasterEgg = 67,
    CallRecord = 69,
    CallRecordView = 70,
    MiniMain = 71,
    SmsWeb = 72,
    GuideBox = 73,
    ConnectIPV4V6 = 74,
    UpdateSetting = 75,
    UpdateHttpRequest = 76,
    Welcome = 77,
    About = 78,
};

inline constexpr FormId kLastFormId = 78;
inline constexpr FormNameId kLastFormNameId = 80;
// Object-name id of "MainForm", whose first show fades in more slowly.
inline constexpr FormNameId kMainFormNameId = 1;
inline constexpr FormNameId kMessageBoxNameId = 60;
inline constexpr FormNameId kInputMsgBoxNameId = 63;
inline constexpr FormNameId kToolbarNameId = 35;

} // namespace OvForms
